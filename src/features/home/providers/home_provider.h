#pragma once

#include "core/db/app_database.h"
#include "core/offline/cached_products.h"
#include "core/sync/queued_takings.h"
#include "domain/customer.h"
#include "domain/date_time.h"
#include "domain/paginated.h"
#include "domain/product.h"
#include "domain/sale.h"
#include "domain/stock_purchase.h"
#include "features/home/utils/attention.h"
#include "features/pos/data/day_close_api_service.h"
#include "features/reports/data/reports_api_service.h"
#include "platform/timers.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class DaySummaryPrefs;
class HttpClient;

// Where the dashboard's figures come from, one call per load. The app's sources are the report,
// customer, sales, purchase and day-close services on the shared client and the cached
// catalogue; tests wrap them to hold or fail an answer.
struct HomeSources {
    std::function<QCoro::Task<ReportSummary>(QString from, QString to)> summary;
    std::function<QCoro::Task<QList<DailyTrendDay>>()> trend;
    std::function<QCoro::Task<QList<TopProduct>>(QString from, QString to)> topProducts;
    std::function<QCoro::Task<CustomerStats>()> customerStats;
    // The five latest sales.
    std::function<QCoro::Task<Paginated<Sale>>()> recentSales;
    // A page of one of today's sales: its total is today's count.
    std::function<QCoro::Task<Paginated<Sale>>(QString from, QString to)> todaySales;
    // The stock-alert page of the local catalogue, five products.
    std::function<QCoro::Task<CatalogPage>()> lowStock;
    std::function<QCoro::Task<StockPurchaseSummary>()> purchaseSummary;
    std::function<QCoro::Task<DayCloseState>(QString businessDate, QString from, QString to)> dayClose;

    static HomeSources services(HttpClient &client, CachedProducts catalog);
};

// The dashboard of one store: today's figures with the takings still queued in this device's
// outbox, the trend, top sellers, dues, the latest sales, low stock and the day-close state,
// each loaded only as far as the user's role allows. It refreshes itself once at the shop's
// closing time and derives the attention rows.
//
// Runs overlap freely (resume, reconnect, delivery, the closing timer, a pull): each takes a
// new generation and only the newest stores anything or touches the flags. After dispose()
// nothing notifies and late answers are dropped; a run still in flight when the provider is
// destroyed finds it gone and stops.
class HomeProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the home page")
    Q_PROPERTY(bool canPos READ canPos CONSTANT)
    Q_PROPERTY(bool canProducts READ canProducts CONSTANT)
    Q_PROPERTY(bool ownerOrAdmin READ ownerOrAdmin CONSTANT)
    Q_PROPERTY(QString shopTz READ shopTz CONSTANT)
    Q_PROPERTY(QVariant summary READ summaryValue NOTIFY changed)
    Q_PROPERTY(QVariant trend READ trendValue NOTIFY changed)
    Q_PROPERTY(QVariant topProducts READ topProductsValue NOTIFY changed)
    Q_PROPERTY(QVariant customerStats READ customerStatsValue NOTIFY changed)
    Q_PROPERTY(QVariant recentSales READ recentSalesValue NOTIFY changed)
    Q_PROPERTY(QVariant todaySaleCount READ todaySaleCountValue NOTIFY changed)
    Q_PROPERTY(QVariant lowStock READ lowStockValue NOTIFY changed)
    Q_PROPERTY(QVariant lowStockCount READ lowStockCountValue NOTIFY changed)
    Q_PROPERTY(QVariant outOfStockCount READ outOfStockCountValue NOTIFY changed)
    Q_PROPERTY(QVariant purchaseSummary READ purchaseSummaryValue NOTIFY changed)
    Q_PROPERTY(QVariant summaryError READ summaryErrorValue NOTIFY changed)
    Q_PROPERTY(QVariant recentError READ recentErrorValue NOTIFY changed)
    Q_PROPERTY(QVariant lowStockError READ lowStockErrorValue NOTIFY changed)
    Q_PROPERTY(QVariant topError READ topErrorValue NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QString closingTime READ closingTime NOTIFY changed)
    Q_PROPERTY(int queuedCount READ queuedCount NOTIFY changed)
    Q_PROPERTY(double queuedTotal READ queuedTotal NOTIFY changed)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
    Q_PROPERTY(bool dayNotClosed READ dayNotClosed NOTIFY changed)
    // attentionRowValues(), for bindings.
    Q_PROPERTY(QVariantList attention READ attentionRowValues NOTIFY changed)

public:
    // The top sellers cover today and the six days before it.
    static constexpr qint64 kTopProductsBackSeconds = 518400;
    static constexpr int kRecentLimit = 5;
    static constexpr int kLowStockLimit = 5;

    // On the shared client, the shared day-summary preferences and the event loop's timers.
    HomeProvider(bool canPos, bool canProducts, CachedProducts catalog, bool ownerOrAdmin, QString shopTz,
                 QObject *parent = nullptr);
    // prefs: null reads the closing time of DaySummaryPrefs::shared() ("21:00" without one).
    // The timers must outlive the provider.
    HomeProvider(bool canPos, bool canProducts, bool ownerOrAdmin, QString shopTz, HomeSources sources,
                 DaySummaryPrefs *prefs, TimerFactory &timers, QObject *parent = nullptr);
    ~HomeProvider() override;

    bool canPos() const { return m_canPos; }
    bool canProducts() const { return m_canProducts; }
    bool ownerOrAdmin() const { return m_ownerOrAdmin; }
    const QString &shopTz() const { return m_shopTz; }

    const std::optional<ReportSummary> &summary() const { return m_summary; }
    const std::optional<QList<DailyTrendDay>> &trend() const { return m_trend; }
    const std::optional<QList<TopProduct>> &topProducts() const { return m_topProducts; }
    const std::optional<CustomerStats> &customerStats() const { return m_customerStats; }
    const std::optional<QList<Sale>> &recentSales() const { return m_recentSales; }
    const std::optional<qint64> &todaySaleCount() const { return m_todaySaleCount; }
    const std::optional<QList<Product>> &lowStock() const { return m_lowStock; }
    const std::optional<int> &lowStockCount() const { return m_lowStockCount; }
    const std::optional<int> &outOfStockCount() const { return m_outOfStockCount; }
    const std::optional<StockPurchaseSummary> &purchaseSummary() const { return m_purchaseSummary; }
    const std::optional<DayCloseState> &dayClose() const { return m_dayClose; }
    std::exception_ptr summaryError() const { return m_summaryError; }
    std::exception_ptr recentError() const { return m_recentError; }
    std::exception_ptr lowStockError() const { return m_lowStockError; }
    std::exception_ptr topError() const { return m_topError; }
    bool hasAnyError() const { return m_summaryError || m_recentError || m_lowStockError || m_topError; }
    bool loading() const { return m_loading; }
    bool refreshing() const { return m_refreshing; }
    bool loaded() const { return m_loaded; }
    const QString &closingTime() const { return m_closingTime; }
    const QueuedTakings &queued() const { return m_queued; }
    const QueuedTakings &queuedShown() const { return m_queuedShown; }
    int queuedCount() const { return m_queuedShown.count; }
    double queuedTotal() const { return m_queuedShown.total; }
    int pendingCount() const { return m_pendingCount; }
    bool isDisposed() const { return m_disposed; }
    int generation() const { return m_generation; }

    // The shop-local now, and whether it is at or past the closing time.
    DateTime shopNow() const;
    bool pastClosing() const;
    // Owner or admin, past closing, with a sale today (server or queued), and a day-close
    // answer without a close record.
    bool dayNotClosed() const;

    // One run of every load the role allows; never throws.
    QCoro::Task<void> fetchAll();
    // The low-stock page again (after a catalogue change); failures are reported and dropped.
    QCoro::Task<void> refreshStock();
    // Today's pending outbox sales of the active store.
    void onQueued(const QList<OutboxData> &rows);
    void onPendingCount(int count);

    QList<AttentionRow> attentionRows() const;
    // { kind, count, amount } per row, for the views.
    Q_INVOKABLE QVariantList attentionRowValues() const;
    // Starts fetchAll without waiting (views, timers).
    Q_INVOKABLE void reload();

    Q_INVOKABLE void dispose();

signals:
    void changed();

private:
    struct ErrorSlots;
    QCoro::Task<void> runLoads(int generation, QString from, QString to, QString topFrom,
                               std::shared_ptr<ErrorSlots> errors);
    QCoro::Task<void> fetchDayClose(int generation);
    void armClosingTimer();
    void applyStock(const CatalogPage &page);
    void notify();

    QVariant summaryValue() const;
    QVariant trendValue() const;
    QVariant topProductsValue() const;
    QVariant customerStatsValue() const;
    QVariant recentSalesValue() const;
    QVariant todaySaleCountValue() const;
    QVariant lowStockValue() const;
    QVariant lowStockCountValue() const;
    QVariant outOfStockCountValue() const;
    QVariant purchaseSummaryValue() const;
    QVariant summaryErrorValue() const;
    QVariant recentErrorValue() const;
    QVariant lowStockErrorValue() const;
    QVariant topErrorValue() const;

    const bool m_canPos;
    const bool m_canProducts;
    const bool m_ownerOrAdmin;
    const QString m_shopTz;
    HomeSources m_sources;
    DaySummaryPrefs *m_prefs;
    TimerFactory &m_timers;

    int m_generation = 0;
    bool m_disposed = false;
    std::unique_ptr<AppTimer> m_closingTimer;

    std::optional<ReportSummary> m_summary;
    std::optional<QList<DailyTrendDay>> m_trend;
    std::optional<QList<TopProduct>> m_topProducts;
    std::optional<CustomerStats> m_customerStats;
    std::optional<QList<Sale>> m_recentSales;
    std::optional<qint64> m_todaySaleCount;
    std::optional<QList<Product>> m_lowStock;
    std::optional<int> m_lowStockCount;
    std::optional<int> m_outOfStockCount;
    std::optional<StockPurchaseSummary> m_purchaseSummary;
    std::optional<DayCloseState> m_dayClose;
    std::exception_ptr m_summaryError;
    std::exception_ptr m_recentError;
    std::exception_ptr m_lowStockError;
    std::exception_ptr m_topError;
    bool m_loading = true;
    bool m_refreshing = false;
    bool m_loaded = false;
    QString m_closingTime = QStringLiteral("21:00");
    QueuedTakings m_queued;
    QueuedTakings m_queuedShown;
    int m_pendingCount = 0;
};

} // namespace tillora
