#pragma once

#include "core/db/app_database.h"
#include "core/offline/cached_products.h"
#include "core/widgets/refresh.h"
#include "core/widgets/row_cursor.h"
#include "domain/product.h"
#include "features/inventory/providers/inventory_provider.h"
#include "features/inventory/widgets/adjust_inventory_result.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class AppStateProvider;
class LocationNavigator;

// What the inventory screen works with; shared() gives the app's.
struct InventoryScreenServices {
    CachedProducts catalogue{nullptr};
    AppStateProvider *appState = nullptr;
    LocationNavigator *navigator = nullptr;
    // Opens the adjust-stock modal; unset: showAdjustInventoryModal over the screen's view.
    std::function<QCoro::Task<AdjustInventoryResult>(Product)> openModal;
    TimerFactory *timers = nullptr; // null: the event loop's

    static InventoryScreenServices shared();
};

// The state of the inventory screen ("/inventory"): owns the list state while it is shown,
// maps the route's "q" and "filter" onto it, follows store switches, picks the layout for the
// width, hosts the keyboard row cursor and opens the adjust-stock modal on a row.
class InventoryScreenState : public QObject, public QQmlParserStatus, public Refreshable {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus tillora::Refreshable)
    QML_ELEMENT
    // The route's inputs (null when absent); read once, when the screen starts.
    Q_PROPERTY(QVariant q READ q WRITE setQ NOTIFY inputsChanged)
    Q_PROPERTY(QVariant filter READ filter WRITE setFilter NOTIFY inputsChanged)
    // The item the modal opens over.
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY inputsChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(QString chosenLayout READ chosenLayout WRITE setChosenLayout NOTIFY layoutChanged)
    // "grid" below 768 whatever was chosen, else the chosen one.
    Q_PROPERTY(QString layout READ layout NOTIFY layoutChanged)
    Q_PROPERTY(tillora::InventoryProvider *provider READ provider NOTIFY started)
    Q_PROPERTY(tillora::RowCursor *cursor READ cursor CONSTANT)
    Q_PROPERTY(QVariantList rows READ qmlRows NOTIFY rowsChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY rowsChanged)

public:
    static constexpr int kListFrom = 768;

    explicit InventoryScreenState(QObject *parent = nullptr);
    explicit InventoryScreenState(InventoryScreenServices services, QObject *parent = nullptr);
    ~InventoryScreenState() override;

    void classBegin() override {}
    void componentComplete() override { start(); }
    // Creates the list state from the inputs; only the first call does anything.
    void start();

    const QVariant &q() const { return m_q; }
    void setQ(const QVariant &q);
    const QVariant &filter() const { return m_filter; }
    void setFilter(const QVariant &filter);
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    double width() const { return m_width; }
    void setWidth(double width);
    const QString &chosenLayout() const { return m_chosenLayout; }
    void setChosenLayout(const QString &layout);
    QString layout() const;
    static QString layoutFor(double width, const QString &chosen);

    InventoryProvider *provider() const { return m_provider.get(); }
    RowCursor *cursor() const { return m_cursor.get(); }
    QList<Product> rows() const;
    int rowCount() const;
    int storeGenerationSeen() const { return m_storeGenerationSeen; }

    // The product at the index of the sorted rows.
    Q_INVOKABLE void openRow(int index);
    // The one sentence above the list ("Showing 3 of 11 products matching \"tea\"") in the
    // language's own word order, singular for a total of one; styled, the counts and the search
    // are bold. The search is filled last, so a placeholder typed into it stays as typed.
    Q_INVOKABLE QString resultHint(int shown, double total, const QString &search, bool styled) const;
    // A card's or row's tap: the product as the view holds it.
    Q_INVOKABLE void openProduct(const QVariant &product);
    void openProduct(const Product &product);
    QCoro::Task<void> openAdjustModal(Product product);
    // Pull-to-refresh and the header's refresh button.
    QCoro::Task<void> refresh() override;

signals:
    void inputsChanged();
    void layoutChanged();
    void started();
    void rowsChanged();

private:
    void followStoreGeneration();
    QVariantList qmlRows() const;

    InventoryScreenServices m_services;
    QVariant m_q;
    QVariant m_filter;
    QPointer<QObject> m_view;
    double m_width = 0;
    QString m_chosenLayout = QStringLiteral("grid");
    std::unique_ptr<InventoryProvider> m_provider;
    std::unique_ptr<RowCursor> m_cursor;
    int m_storeGenerationSeen = 0;
    bool m_started = false;
};

} // namespace tillora
