#pragma once

#include "core/network/shown_text.h"
#include "core/widgets/refresh.h"
#include "domain/supplier.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class HttpClient;
class LocationNavigator;
class UrlLauncher;

// The figures of the supplier book, over every loaded supplier (never only the searched ones).
struct SupplierBookFigures {
    qint64 count = 0;
    // Σ outstanding (an overpaid supplier lowers it), rounded to cents once at the end.
    double owed = 0;
    // Suppliers the shop owes something (outstanding above 0).
    qint64 withDue = 0;

    bool operator==(const SupplierBookFigures &) const = default;
};
SupplierBookFigures supplierBookFigures(const QList<Supplier> &suppliers);

// The meta line of a supplier row: the purchase count and, on wide pages with a last purchase,
// its date (the raw text when it is not a timestamp), joined by "  ·  ".
QString supplierRowMeta(const Supplier &supplier, bool wide, const QString &language);

// The rows the search shows, in the book's order: one index into the book per row.
class SupplierRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by SuppliersScreenState.")

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        InitialRole,
        PhoneRole,
        OwedRole,
        OwedTextRole,
        MetaRole,
        MetaWideRole,
    };

    explicit SupplierRowsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The book and the rows shown of it; the model is reset.
    void show(const QList<Supplier> *book, QList<int> rows);
    const Supplier *supplierAt(int row) const;

private:
    const QList<Supplier> *m_book = nullptr;
    QList<int> m_rows;
};

// "/suppliers", the shop's supplier book: every supplier of the active store in one request, the
// three figures, a local search by name or phone, and one row per supplier with what the shop
// owes it. A row opens the supplier's page; adding a supplier goes to its page once saved.
//
// Loads are numbered: only the newest one changes the state, so an older answer (or failure)
// never replaces a newer list or clears its loader. A store switch empties the book, shows the
// loader and loads the new store's suppliers. The view (SuppliersScreen.qml) only binds.
class SuppliersScreenState : public QObject, public QQmlParserStatus, public Refreshable {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus tillora::Refreshable)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(tillora::SupplierRowsModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasError READ hasError NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    // The trimmed search is not empty.
    Q_PROPERTY(bool searching READ searching NOTIFY changed)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY changed)
    Q_PROPERTY(int supplierCount READ supplierCount NOTIFY changed)
    // { count, owed, owedTone, owedTinted, withDue, withDueSuffix, withDueTone, withDueHint,
    //   withDueIcon, meterValue, meterMax }.
    Q_PROPERTY(QVariantMap figures READ figures NOTIFY changed)

public:
    using FormDialog = std::function<QCoro::Task<std::optional<Supplier>>(QObject *context,
                                                                          std::optional<QString> country)>;

    // On the shared HTTP client, the app's router, launcher and the real supplier dialog.
    explicit SuppliersScreenState(QObject *parent = nullptr);
    SuppliersScreenState(HttpClient &client, QObject *parent = nullptr);
    ~SuppliersScreenState() override;

    QObject *view() const { return m_view; }
    void setView(QObject *view);
    // Tests replace the dialog, the router and the launcher.
    void setFormDialog(FormDialog dialog) { m_formDialog = std::move(dialog); }
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }
    void setLauncher(UrlLauncher *launcher) { m_launcher = launcher; }

    SupplierRowsModel *rows() const { return m_rows; }
    bool loading() const { return m_loading; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    bool hasError() const { return !m_error.isEmpty(); }
    QString errorText() const { return m_error.text(); }
    QString search() const { return m_search; }
    void setSearch(const QString &text);
    bool searching() const { return !m_search.trimmed().isEmpty(); }
    int visibleCount() const { return m_rows->rowCount(); }
    int supplierCount() const { return int(m_suppliers.size()); }
    const QList<Supplier> &suppliers() const { return m_suppliers; }
    SupplierBookFigures bookFigures() const { return m_figures; }
    QVariantMap figures() const;
    int loadGeneration() const { return m_loadGeneration; }

    void classBegin() override {}
    // Reads the store generation once and starts the first load.
    void componentComplete() override { start(); }
    // The same for a state made in C++.
    void start();

    // The header's refresh and pull-to-refresh run this through refreshFromServer.
    QCoro::Task<void> refresh() override;
    Q_INVOKABLE void reload();
    // The error view's retry: the loader again, then a load.
    Q_INVOKABLE void retry();
    // Row i of the rows shown: its page, with the way back here.
    Q_INVOKABLE void openRow(int index);
    // Row i's call button.
    Q_INVOKABLE void call(int index);
    // The header's add button, the empty book's and the new-item shortcut.
    Q_INVOKABLE void add();
    Q_INVOKABLE void viewGone();

signals:
    void changed();
    void viewChanged();
    // The rows shown were replaced (a load, a search, a store switch): the row cursor resets.
    void rowsReset();

private:
    QCoro::Task<void> load();
    QCoro::Task<void> runAdd();
    void onAppStateChanged();
    void setBook(QList<Supplier> suppliers);
    void refilter();
    LocationNavigator *navigator() const;

    PurchasesApiService m_api;
    QPointer<QObject> m_view;
    FormDialog m_formDialog;
    LocationNavigator *m_navigator = nullptr;
    UrlLauncher *m_launcher = nullptr;
    SupplierRowsModel *m_rows;
    QList<Supplier> m_suppliers;
    // Lower-cased name and phone of each supplier, made once per load.
    QList<QPair<QString, QString>> m_keys;
    SupplierBookFigures m_figures;
    QString m_search;
    bool m_loading = true;
    ShownText m_error;
    int m_storeGeneration = 0;
    int m_loadGeneration = 0;
    bool m_started = false;
    bool m_gone = false;
};

} // namespace tillora
