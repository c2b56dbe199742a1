#pragma once

#include "core/keyboard/app_key_filter.h"
#include "core/widgets/text_controller.h"
#include "domain/supplier.h"
#include "platform/completer.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class QQuickItem;

namespace tillora {

class LocationNavigator;

// One entry of the supplier picker: a known supplier, or (while no supplier is known) a vendor
// name used before, which has no balance and no phone.
struct SupplierPickerRow {
    QString name;
    std::optional<double> owed;
    std::optional<QString> phone;
    qint64 purchases = 0;
};

// One row per supplier when there are any, else one per vendor name; never both.
QList<SupplierPickerRow> supplierPickerRows(const QList<Supplier> &suppliers, const QStringList &vendorNames);
// The rows whose name holds the search (compared as supplier keys) or whose phone holds its
// digits (white space ignored on both sides), in row order, at most the first 50.
QList<SupplierPickerRow> matchSupplierRows(const QList<SupplierPickerRow> &rows, const QString &search);
// Whether the cleaned search may be added as a new name: not empty and no row at all (not
// only among the matches) has the same key.
bool offersNewSupplier(const QList<SupplierPickerRow> &rows, const QString &search);
// The first user-perceived character of the name, upper-cased; "?" for an empty name.
QString supplierInitial(const QString &name);

// The supplier picker of the new-purchase form while it is shown: the search, the matches
// with the add-new entry, and the keyboard cursor over them. While it has the keyboard and
// there is an entry, it claims Up and Down from the app's key filter (repeats included).
class SupplierPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The supplier field opens its picker.")
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY changed)
    Q_PROPERTY(int cursor READ cursor NOTIFY changed)
    // Maps with "kind" ("supplier", "vendor" or "add"), "name", and for suppliers "owes",
    // "balance" (label and amount), "detail" (phone or purchase count), "current".
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY changed)
    Q_PROPERTY(QString caption READ caption NOTIFY changed)
    // "suppliers.empty" or "suppliers.noMatches" when there is no entry, else empty.
    Q_PROPERTY(QString nothingText READ nothingText NOTIFY changed)
    Q_PROPERTY(bool showTypeHint READ showTypeHint NOTIFY changed)
    Q_PROPERTY(bool keysActive READ keysActive WRITE setKeysActive NOTIFY changed)

public:
    static constexpr int kMaxMatches = 50;

    SupplierPickerState(QList<SupplierPickerRow> rows, QString openedWith, QObject *parent = nullptr);
    ~SupplierPickerState() override;

    QString search() const { return m_search; }
    void setSearch(const QString &text);
    int cursor() const { return m_cursor; }
    QVariantList entries() const;
    int entryCount() const;
    int matchCount() const { return static_cast<int>(m_matches.size()); }
    bool offersNew() const;
    QString caption() const;
    QString nothingText() const;
    bool showTypeHint() const;
    bool keysActive() const { return m_keys.isActive(); }
    // The view sets it while its search box has the keyboard.
    void setKeysActive(bool active);

    // Up (-1) or Down (+1) within the entries; false (not consumed) without an entry.
    Q_INVOKABLE bool moveCursor(int delta);
    // Enter or done: the match at the cursor, else the new name when offered, else nothing.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void pickEntry(int index);
    Q_INVOKABLE void dismiss();
    void viewGone() { dismiss(); }

    Completer<std::optional<QString>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

    bool handleKey(const QKeyEvent &event);

signals:
    void changed();
    void finished();

private:
    void finish(std::optional<QString> name);

    QList<SupplierPickerRow> m_rows;
    QString m_openedWith;
    QString m_search;
    QList<SupplierPickerRow> m_matches;
    int m_cursor = 0;
    KeyHandlerRegistration m_keys;
    Completer<std::optional<QString>> m_result;
};

// Shows the supplier picker over the window holding context: the picked name (a row's stored
// name or the cleaned new name), or none when closed without a choice.
QCoro::Task<std::optional<QString>> showSupplierPicker(QObject *context, QList<SupplierPickerRow> rows,
                                                       QString currentText);

// What the supplier field shows for the name in its controller, and its actions.
class SupplierFieldModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::TextController *controller READ controller WRITE setController NOTIFY changed)
    Q_PROPERTY(QVariantList suppliers READ qmlSuppliers WRITE setQmlSuppliers NOTIFY changed)
    Q_PROPERTY(QStringList vendorNames READ vendorNames WRITE setVendorNames NOTIFY changed)
    Q_PROPERTY(QVariant matchedSupplier READ qmlMatched WRITE setQmlMatched NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(bool matched READ matched NOTIFY changed)
    Q_PROPERTY(bool owes READ owes NOTIFY changed)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY changed)
    // The phone or the purchase count of a matched supplier; empty otherwise.
    Q_PROPERTY(QString detailText READ detailText NOTIFY changed)
    Q_PROPERTY(bool detailIsPhone READ detailIsPhone NOTIFY changed)
    Q_PROPERTY(QString initial READ initial NOTIFY changed)

public:
    explicit SupplierFieldModel(QObject *parent = nullptr);

    TextController *controller() const { return m_controller; }
    void setController(TextController *controller);
    const QList<Supplier> &suppliers() const { return m_suppliers; }
    void setSuppliers(QList<Supplier> suppliers);
    QStringList vendorNames() const { return m_vendorNames; }
    void setVendorNames(const QStringList &names);
    std::optional<Supplier> matchedSupplier() const { return m_matched; }
    void setMatchedSupplier(std::optional<Supplier> supplier);

    QString name() const;
    bool isEmpty() const { return name().isEmpty(); }
    bool matched() const { return m_matched.has_value(); }
    bool owes() const { return m_matched && m_matched->outstanding > 0; }
    QString balanceText() const;
    QString detailText() const;
    bool detailIsPhone() const;
    QString initial() const { return supplierInitial(name()); }

    // Opens the picker; a picked name replaces the controller's text.
    Q_INVOKABLE void openPicker(QQuickItem *context);
    Q_INVOKABLE void clear();
    // The balance chip: asks before a dirty form is left, then opens the supplier's page with
    // a way back, while the field is still shown.
    Q_INVOKABLE void openSupplierPage(QQuickItem *context);
    // Where the chip navigates; the app's router when none is set.
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }

signals:
    void changed();

private:
    QCoro::Task<void> runPicker(QPointer<QQuickItem> context);
    QCoro::Task<void> runOpenSupplier(QPointer<QQuickItem> context, QString supplierId);
    QVariantList qmlSuppliers() const;
    void setQmlSuppliers(const QVariantList &list);
    QVariant qmlMatched() const;
    void setQmlMatched(const QVariant &value);

    QPointer<TextController> m_controller;
    QList<Supplier> m_suppliers;
    QStringList m_vendorNames;
    std::optional<Supplier> m_matched;
    bool m_picking = false;
    LocationNavigator *m_navigator = nullptr;
};

} // namespace tillora
