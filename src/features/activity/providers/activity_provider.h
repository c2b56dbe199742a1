#pragma once

#include "core/network/shown_text.h"
#include "core/widgets/refresh.h"
#include "domain/activity.h"
#include "domain/paginated.h"
#include "domain/sale.h"
#include "features/activity/data/activity_api_service.h"
#include "features/sales/data/sales_api_service.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <initializer_list>
#include <optional>
#include <utility>
#include <variant>

namespace tillora {

class HttpClient;

// How the one type filter of the activity page reads for each endpoint. The filter is shared by
// every tab and survives a tab change, so each value has a meaning (or none) everywhere.
namespace activity {
// "/sales" status and the feed's "salesStatus": "COMPLETED" or "VOIDED", or none.
std::optional<QString> salesStatusFor(const QString &typeFilter);
// The stock movement type: "COMPLETED" → "SALE", "VOIDED" → "RETURN"; none for "all" and the
// customer types; any other value as it is.
std::optional<QString> stockTypeFor(const QString &typeFilter);
// "CREDIT" and "PAYMENT" as they are, else none.
std::optional<QString> customerTypeFor(const QString &typeFilter);
// The feed's "sources": "sales", "adjustments", "customers" (in this order) as far as they apply.
QString feedSourcesFor(const QString &typeFilter);
// The feed's "adjustmentType": the stock type, except where the filter names no stock movement.
std::optional<QString> feedAdjustmentTypeFor(const QString &typeFilter);
// (from, to) of a date filter for the shop's calendar day `today`: midnight bounds written as
// shop date-times ("2025-03-15T00:00:00.000Z"); none where a side is open. The week starts on
// Sunday.
std::pair<std::optional<QString>, std::optional<QString>> dateRangeFor(const QString &dateFilter, const QDate &today);
} // namespace activity

// One record of the "all" tab, in the server's order.
using ActivityFeedRecord = std::variant<Sale, StockAdjustment, activity::CustomerTransaction>;

// The activity page's state: the active tab of five, a date filter, a type filter and a search,
// one page of rows per tab, and today's three figures. Every fetch loads only the active tab.
// Fetches and the figures each count their own generation, so only the newest answer of each
// is stored. A failure shows as `error` only while the active tab has no rows. After dispose()
// (or destruction) nothing notifies and answers still on their way are dropped.
class ActivityProvider : public QObject, public Refreshable {
    Q_OBJECT
    Q_INTERFACES(tillora::Refreshable)
    QML_ELEMENT
    QML_UNCREATABLE("The activity screen creates its state.")
    Q_PROPERTY(QString activeTab READ activeTab NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(QString dateFilter READ dateFilter NOTIFY changed)
    Q_PROPERTY(QString typeFilter READ typeFilter NOTIFY changed)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY changed)
    Q_PROPERTY(int timelinePage READ timelinePage NOTIFY changed)
    Q_PROPERTY(int salesPage READ salesPage NOTIFY changed)
    Q_PROPERTY(int stockPage READ stockPage NOTIFY changed)
    Q_PROPERTY(int customerPage READ customerPage NOTIFY changed)
    Q_PROPERTY(int saleEventsPage READ saleEventsPage NOTIFY changed)
    Q_PROPERTY(int timelineTotalPages READ timelineTotalPages NOTIFY changed)
    Q_PROPERTY(int salesTotalPages READ salesTotalPages NOTIFY changed)
    Q_PROPERTY(int stockTotalPages READ stockTotalPages NOTIFY changed)
    Q_PROPERTY(int customerTotalPages READ customerTotalPages NOTIFY changed)
    Q_PROPERTY(int saleEventsTotalPages READ saleEventsTotalPages NOTIFY changed)
    Q_PROPERTY(QVariantList sales READ qmlSales NOTIFY changed)
    Q_PROPERTY(QVariantList adjustments READ qmlAdjustments NOTIFY changed)
    Q_PROPERTY(QVariantList customerTransactions READ qmlCustomerTransactions NOTIFY changed)
    Q_PROPERTY(QVariantList saleEvents READ qmlSaleEvents NOTIFY changed)
    // [{ kind: "sale" | "adjustment" | "customer", record }], on the "all" tab only.
    Q_PROPERTY(QVariantList unifiedFeed READ qmlUnifiedFeed NOTIFY changed)
    Q_PROPERTY(double totalSalesToday READ totalSalesToday NOTIFY changed)
    Q_PROPERTY(qint64 movementsToday READ movementsToday NOTIFY changed)
    Q_PROPERTY(qint64 alertsToday READ alertsToday NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool hasLoaded READ hasLoaded NOTIFY changed)
    Q_PROPERTY(QVariant error READ qmlError NOTIFY changed)

public:
    static constexpr int kPageSize = 20;
    // In the tab switcher's order.
    static const QStringList kTabs; // "all", "sales", "stock", "customers", "discounts"

    // On the shared HTTP client. The first fetch and the figures start at once.
    explicit ActivityProvider(QString timeZoneId, QObject *parent = nullptr);
    ActivityProvider(QString timeZoneId, HttpClient &client, QObject *parent = nullptr);
    ~ActivityProvider() override;

    QString timeZoneId() const { return m_zone; }
    QString activeTab() const { return m_activeTab; }
    QString search() const { return m_search; }
    QString dateFilter() const { return m_dateFilter; }
    QString typeFilter() const { return m_typeFilter; }
    // The date or the type narrows the rows (the search does not count).
    bool hasActiveFilters() const;
    int timelinePage() const { return m_timelinePage; }
    int salesPage() const { return m_salesPage; }
    int stockPage() const { return m_stockPage; }
    int customerPage() const { return m_customerPage; }
    int saleEventsPage() const { return m_saleEventsPage; }
    int timelineTotalPages() const { return m_timelineTotalPages; }
    int salesTotalPages() const { return m_salesTotalPages; }
    int stockTotalPages() const { return m_stockTotalPages; }
    int customerTotalPages() const { return m_customerTotalPages; }
    int saleEventsTotalPages() const { return m_saleEventsTotalPages; }
    const QList<ActivityFeedItem> &feedItems() const { return m_feedItems; }
    const QList<Sale> &sales() const { return m_sales; }
    const QList<StockAdjustment> &adjustments() const { return m_adjustments; }
    const QList<activity::CustomerTransaction> &customerTransactions() const { return m_customerTransactions; }
    const QList<SaleEvent> &saleEvents() const { return m_saleEvents; }
    // The "all" tab's rows as the records they carry; empty on every other tab.
    QList<ActivityFeedRecord> unifiedFeed() const;
    double totalSalesToday() const { return m_totalSalesToday; }
    qint64 movementsToday() const { return m_movementsToday; }
    qint64 alertsToday() const { return m_alertsToday; }
    bool loading() const { return m_loading; }
    bool hasLoaded() const { return m_hasLoaded; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    // Whether the active tab shows no rows ("all" and unknown tabs: the feed).
    Q_INVOKABLE bool activeTabEmpty() const;

    // The date range of the current date filter, from the shop's clock now.
    std::pair<std::optional<QString>, std::optional<QString>> dateRange() const;

    // Never throw.
    QCoro::Task<void> fetch();
    QCoro::Task<void> fetchInsights();
    // Both at once; completes when both have.
    QCoro::Task<void> refresh() override;
    Q_INVOKABLE void reload();

    Q_INVOKABLE void setActiveTab(const QString &tab);
    Q_INVOKABLE void setDateFilter(const QString &value);
    Q_INVOKABLE void setTypeFilter(const QString &value);
    Q_INVOKABLE void setSearch(const QString &text);
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void setTimelinePage(int page);
    Q_INVOKABLE void setSalesPage(int page);
    Q_INVOKABLE void setStockPage(int page);
    Q_INVOKABLE void setCustomerPage(int page);
    Q_INVOKABLE void setSaleEventsPage(int page);
    // Search, type and date ("all", not back to "today") cleared, every page 1; always fetches.
    Q_INVOKABLE void clearFilters();
    // Another store is active: every row and figure of the old one goes, then everything reloads.
    Q_INVOKABLE void resetForStoreSwitch();
    Q_INVOKABLE void dispose();

signals:
    void changed();
    // The search changed other than by setSearch with the text of the search box (clearing it,
    // clearFilters): the box shows the new text.
    void searchReset();

private:
    template <typename T>
    bool accept(Paginated<T> &answer, int &page, int &totalPages, QList<T> &rows);
    using Range = std::pair<std::optional<QString>, std::optional<QString>>;
    // The query of a per-kind list: its page, the range and (searched) the search.
    ActivityQuery tabQuery(int page, const Range &range, bool searched) const;
    // Awaits the page of a tab and stores it while `generation` is the newest fetch; false when
    // the page asked for is past the answer's end (accept()). Failures reach the caller.
    template <typename T>
    QCoro::Task<bool> loadTab(QCoro::Task<Paginated<T>> call, int generation, int *page, int *totalPages,
                              QList<T> *rows);
    void startFetch();
    // `field` takes `value`; when that changed, `pages` go back to 1 and the active tab loads.
    void refilter(QString &field, const QString &value, std::initializer_list<int *> pages);
    void setPage(int &field, int page);
    void notify();

    QVariantList qmlSales() const;
    QVariantList qmlAdjustments() const;
    QVariantList qmlCustomerTransactions() const;
    QVariantList qmlSaleEvents() const;
    QVariantList qmlUnifiedFeed() const;
    QVariant qmlError() const;

    QString m_zone;
    SalesApiService m_salesApi;
    ActivityApiService m_activityApi;

    QString m_activeTab = QStringLiteral("all");
    QString m_search;
    QString m_dateFilter = QStringLiteral("today");
    QString m_typeFilter = QStringLiteral("all");
    int m_timelinePage = 1;
    int m_salesPage = 1;
    int m_stockPage = 1;
    int m_customerPage = 1;
    int m_saleEventsPage = 1;
    int m_timelineTotalPages = 1;
    int m_salesTotalPages = 1;
    int m_stockTotalPages = 1;
    int m_customerTotalPages = 1;
    int m_saleEventsTotalPages = 1;
    QList<ActivityFeedItem> m_feedItems;
    QList<Sale> m_sales;
    QList<StockAdjustment> m_adjustments;
    QList<activity::CustomerTransaction> m_customerTransactions;
    QList<SaleEvent> m_saleEvents;
    double m_totalSalesToday = 0;
    qint64 m_movementsToday = 0;
    qint64 m_alertsToday = 0;
    bool m_loading = false;
    bool m_hasLoaded = false;
    ShownText m_error;
    int m_generation = 0;
    int m_insightsGeneration = 0;
    bool m_disposed = false;
};

} // namespace tillora
