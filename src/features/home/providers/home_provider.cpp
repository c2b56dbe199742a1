#include "home_provider.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/services/day_summary_prefs.h"
#include "core/utils/day_summary.h"
#include "core/utils/shop_time.h"
#include "core/widgets/query_error_state.h"
#include "domain/gadget_values.h"
#include "features/customers/data/customers_api_service.h"
#include "features/purchases/data/purchases_api_service.h"
#include "features/sales/data/sales_api_service.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QPointer>

#include <chrono>

namespace tillora {

namespace {

// Each load is a coroutine of its own that keeps its service alive until the answer is in:
// the provider may be gone by then.
QCoro::Task<ReportSummary> loadSummary(std::shared_ptr<ReportsApiService> reports, QString from, QString to)
{
    QCoro::Task<ReportSummary> call = reports->getSummary(from, to);
    ReportSummary summary = co_await std::move(call);
    co_return summary;
}

QCoro::Task<QList<DailyTrendDay>> loadTrend(std::shared_ptr<ReportsApiService> reports)
{
    QCoro::Task<QList<DailyTrendDay>> call = reports->getDailyTrend();
    QList<DailyTrendDay> days = co_await std::move(call);
    co_return days;
}

QCoro::Task<QList<TopProduct>> loadTop(std::shared_ptr<ReportsApiService> reports, QString from, QString to)
{
    QCoro::Task<QList<TopProduct>> call = reports->getTopProducts(from, to);
    QList<TopProduct> top = co_await std::move(call);
    co_return top;
}

QCoro::Task<CustomerStats> loadStats(std::shared_ptr<CustomersApiService> customers)
{
    QCoro::Task<CustomerStats> call = customers->getStats();
    CustomerStats stats = co_await std::move(call);
    co_return stats;
}

QCoro::Task<Paginated<Sale>> loadRecent(std::shared_ptr<SalesApiService> sales)
{
    QCoro::Task<Paginated<Sale>> call = sales->getSales(HomeProvider::kRecentLimit, 1);
    Paginated<Sale> page = co_await std::move(call);
    co_return page;
}

QCoro::Task<Paginated<Sale>> loadToday(std::shared_ptr<SalesApiService> sales, QString from, QString to)
{
    QCoro::Task<Paginated<Sale>> call = sales->getSales(1, 1, QString(), QString(), from, to);
    Paginated<Sale> page = co_await std::move(call);
    co_return page;
}

QCoro::Task<CatalogPage> loadLowStock(CachedProducts catalog)
{
    CatalogFindOptions options;
    options.stockStatus = StockStatusFilter::Alerts;
    options.limit = HomeProvider::kLowStockLimit;
    QCoro::Task<CatalogPage> call = catalog.find(options);
    CatalogPage page = co_await std::move(call);
    co_return page;
}

QCoro::Task<StockPurchaseSummary> loadPurchases(std::shared_ptr<PurchasesApiService> purchases)
{
    const PurchaseSummaryQuery allTime;
    QCoro::Task<StockPurchaseSummary> call = purchases->getSummary(allTime);
    StockPurchaseSummary summary = co_await std::move(call);
    co_return summary;
}

QCoro::Task<DayCloseState> loadDayClose(std::shared_ptr<DayCloseApiService> dayClose, QString date, QString from,
                                        QString to)
{
    QCoro::Task<DayCloseState> call = dayClose->getDayClose(date, from, to);
    DayCloseState state = co_await std::move(call);
    co_return state;
}

// What a guarded load hands back: its failure, if any (a task cannot carry an exception_ptr
// as its value).
struct LoadOutcome {
    std::exception_ptr failure;
};

// Awaits one load; a failure is reported and handed back as the load's error slot, never
// thrown, so one failed load does not stop the others.
template <typename T>
QCoro::Task<LoadOutcome> guarded(QCoro::Task<T> load, std::function<void(T)> store, QString context)
{
    LoadOutcome outcome;
    try {
        T value = co_await std::move(load);
        store(std::move(value));
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    if (outcome.failure)
        ErrorReporter::report(outcome.failure, context);
    co_return outcome;
}

QString topProductsFrom(const QString &from)
{
    const std::optional<DateTime> start = DateTime::parseIso(from);
    if (!start)
        return from;
    return DateTime::fromMSecsSinceEpoch(start->toMSecsSinceEpoch() - HomeProvider::kTopProductsBackSeconds * 1000)
        .toIsoString();
}

QVariant errorValue(std::exception_ptr error)
{
    return error ? QueryError::wrap(error) : QVariant();
}

} // namespace

HomeSources HomeSources::services(HttpClient &client, CachedProducts catalog)
{
    auto reports = std::make_shared<ReportsApiService>(client);
    auto customers = std::make_shared<CustomersApiService>(client);
    auto purchases = std::make_shared<PurchasesApiService>(client);
    auto sales = std::make_shared<SalesApiService>(client);
    auto dayClose = std::make_shared<DayCloseApiService>(client);
    HomeSources sources;
    sources.summary = [reports](QString from, QString to) { return loadSummary(reports, std::move(from), std::move(to)); };
    sources.trend = [reports] { return loadTrend(reports); };
    sources.topProducts = [reports](QString from, QString to) { return loadTop(reports, std::move(from), std::move(to)); };
    sources.customerStats = [customers] { return loadStats(customers); };
    sources.recentSales = [sales] { return loadRecent(sales); };
    sources.todaySales = [sales](QString from, QString to) { return loadToday(sales, std::move(from), std::move(to)); };
    sources.lowStock = [catalog] { return loadLowStock(catalog); };
    sources.purchaseSummary = [purchases] { return loadPurchases(purchases); };
    sources.dayClose = [dayClose](QString date, QString from, QString to) {
        return loadDayClose(dayClose, std::move(date), std::move(from), std::move(to));
    };
    return sources;
}

HomeProvider::HomeProvider(bool canPos, bool canProducts, CachedProducts catalog, bool ownerOrAdmin, QString shopTz,
                           QObject *parent)
    : HomeProvider(canPos, canProducts, ownerOrAdmin, std::move(shopTz),
                   HomeSources::services(ApiClient::client(), std::move(catalog)), nullptr, TimerFactory::system(),
                   parent)
{
}

HomeProvider::HomeProvider(bool canPos, bool canProducts, bool ownerOrAdmin, QString shopTz, HomeSources sources,
                           DaySummaryPrefs *prefs, TimerFactory &timers, QObject *parent)
    : QObject(parent),
      m_canPos(canPos),
      m_canProducts(canProducts),
      m_ownerOrAdmin(ownerOrAdmin),
      m_shopTz(std::move(shopTz)),
      m_sources(std::move(sources)),
      m_prefs(prefs),
      m_timers(timers)
{
}

HomeProvider::~HomeProvider()
{
    dispose();
}

void HomeProvider::dispose()
{
    m_disposed = true;
    m_closingTimer.reset();
}

void HomeProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

DateTime HomeProvider::shopNow() const
{
    return localNow(m_shopTz);
}

bool HomeProvider::pastClosing() const
{
    return isPastClosingTime(shopNow(), m_closingTime);
}

namespace {
qint64 todaysSales(const std::optional<ReportSummary> &summary, const QueuedTakings &queued)
{
    return (summary ? summary->saleCount : 0) + queued.count;
}
} // namespace

bool HomeProvider::dayNotClosed() const
{
    return m_ownerOrAdmin && pastClosing() && todaysSales(m_summary, m_queuedShown) > 0 && m_dayClose &&
           !m_dayClose->close;
}

void HomeProvider::reload()
{
    runDetached(fetchAll(), QStringLiteral("HomeProvider.fetchAll"));
}

struct HomeProvider::ErrorSlots {
    std::exception_ptr summary;
    std::exception_ptr top;
    std::exception_ptr recent;
    std::exception_ptr lowStock;
};

QCoro::Task<void> HomeProvider::fetchAll()
{
    QPointer<HomeProvider> self(this);
    const int g = ++m_generation;
    m_refreshing = true;
    notify();
    const QueuedTakings snapshot = m_queued;
    const std::pair<QString, QString> range = todayRange(m_shopTz);
    const QString topFrom = topProductsFrom(range.first);
    DaySummaryPrefs *prefs = m_prefs ? m_prefs : DaySummaryPrefs::shared();
    m_closingTime = prefs ? prefs->closingTime() : QString::fromLatin1(kDefaultClosingTime);

    auto errors = std::make_shared<ErrorSlots>();
    QCoro::Task<void> loads = runLoads(g, range.first, range.second, topFrom, errors);
    co_await std::move(loads);
    if (!self || self->m_disposed || self->m_generation != g)
        co_return;
    QCoro::Task<void> dayClose = self->fetchDayClose(g);
    co_await std::move(dayClose);
    if (!self || self->m_disposed || self->m_generation != g)
        co_return;

    HomeProvider &p = *self;
    // An error shows only where its section has nothing to show: older figures stay instead.
    p.m_summaryError = (!p.m_summary && !p.m_todaySaleCount) ? errors->summary : nullptr;
    p.m_recentError = !p.m_recentSales ? errors->recent : nullptr;
    p.m_lowStockError = !p.m_lowStock ? errors->lowStock : nullptr;
    p.m_topError = !p.m_topProducts ? errors->top : nullptr;
    p.m_loading = false;
    p.m_refreshing = false;
    p.m_loaded = true;
    // The server's figures now hold what was delivered meanwhile; keep the larger queued view
    // taken at the start so that a sale delivered during the run is not dropped twice.
    if (!errors->summary) {
        const QueuedTakings rebased = p.m_queued.count < snapshot.count ? snapshot : p.m_queued;
        if (!(rebased == p.m_queuedShown))
            p.m_queuedShown = rebased;
    }
    p.armClosingTimer();
    p.notify();
}

QCoro::Task<void> HomeProvider::runLoads(int g, QString from, QString to, QString topFrom,
                                         std::shared_ptr<ErrorSlots> errors)
{
    QPointer<HomeProvider> self(this);
    // A load stores only into a live provider whose run is still the newest.
    auto current = [self, g] { return self && !self->m_disposed && self->m_generation == g; };
    using Guard = std::optional<QCoro::Task<LoadOutcome>>;
    Guard summary, trend, top, stats, recent, today, lowStock, purchases;

    if (m_ownerOrAdmin) {
        QCoro::Task<ReportSummary> s = m_sources.summary(from, to);
        summary.emplace(guarded<ReportSummary>(
            std::move(s), [self, current](ReportSummary v) { if (current()) self->m_summary = std::move(v); },
            QStringLiteral("HomeProvider.summary")));
        QCoro::Task<QList<DailyTrendDay>> t = m_sources.trend();
        trend.emplace(guarded<QList<DailyTrendDay>>(
            std::move(t), [self, current](QList<DailyTrendDay> v) { if (current()) self->m_trend = std::move(v); },
            QStringLiteral("HomeProvider.trend")));
        QCoro::Task<QList<TopProduct>> tp = m_sources.topProducts(topFrom, to);
        top.emplace(guarded<QList<TopProduct>>(
            std::move(tp), [self, current](QList<TopProduct> v) { if (current()) self->m_topProducts = std::move(v); },
            QStringLiteral("HomeProvider.topProducts")));
    }
    if (m_canPos) {
        QCoro::Task<CustomerStats> c = m_sources.customerStats();
        stats.emplace(guarded<CustomerStats>(
            std::move(c), [self, current](CustomerStats v) { if (current()) self->m_customerStats = v; },
            QStringLiteral("HomeProvider.customerStats")));
        QCoro::Task<Paginated<Sale>> r = m_sources.recentSales();
        recent.emplace(guarded<Paginated<Sale>>(
            std::move(r), [self, current](Paginated<Sale> v) { if (current()) self->m_recentSales = std::move(v.data); },
            QStringLiteral("HomeProvider.recentSales")));
        if (!m_ownerOrAdmin) {
            QCoro::Task<Paginated<Sale>> d = m_sources.todaySales(from, to);
            today.emplace(guarded<Paginated<Sale>>(
                std::move(d), [self, current](Paginated<Sale> v) { if (current()) self->m_todaySaleCount = v.total; },
                QStringLiteral("HomeProvider.todaySaleCount")));
        }
    }
    if (m_canProducts) {
        QCoro::Task<CatalogPage> l = m_sources.lowStock();
        lowStock.emplace(guarded<CatalogPage>(
            std::move(l), [self, current](CatalogPage v) { if (current()) self->applyStock(v); },
            QStringLiteral("HomeProvider.lowStock")));
        QCoro::Task<StockPurchaseSummary> ps = m_sources.purchaseSummary();
        purchases.emplace(guarded<StockPurchaseSummary>(
            std::move(ps), [self, current](StockPurchaseSummary v) { if (current()) self->m_purchaseSummary = v; },
            QStringLiteral("HomeProvider.purchaseSummary")));
    }

    // All eight are running; their order of completion does not matter.
    if (summary) {
        LoadOutcome summaryOutcome = co_await std::move(*summary);
        errors->summary = summaryOutcome.failure;
    }
    if (trend) {
        [[maybe_unused]] LoadOutcome trendOutcome = co_await std::move(*trend);
    }
    if (top) {
        LoadOutcome topOutcome = co_await std::move(*top);
        errors->top = topOutcome.failure;
    }
    if (stats) {
        [[maybe_unused]] LoadOutcome statsOutcome = co_await std::move(*stats);
    }
    if (recent) {
        LoadOutcome recentOutcome = co_await std::move(*recent);
        errors->recent = recentOutcome.failure;
    }
    if (today) {
        LoadOutcome todayOutcome = co_await std::move(*today);
        errors->summary = todayOutcome.failure;
    }
    if (lowStock) {
        LoadOutcome lowStockOutcome = co_await std::move(*lowStock);
        errors->lowStock = lowStockOutcome.failure;
    }
    if (purchases) {
        [[maybe_unused]] LoadOutcome purchasesOutcome = co_await std::move(*purchases);
    }
}

QCoro::Task<void> HomeProvider::fetchDayClose(int g)
{
    if (!(m_ownerOrAdmin && pastClosing() && todaysSales(m_summary, m_queuedShown) > 0)) {
        m_dayClose.reset();
        co_return;
    }
    QPointer<HomeProvider> self(this);
    const std::pair<QString, QString> range = todayRange(m_shopTz);
    const QString businessDate = shopDateKey(shopNow());
    try {
        QCoro::Task<DayCloseState> call = m_sources.dayClose(businessDate, range.first, range.second);
        DayCloseState state = co_await std::move(call);
        if (self && !self->m_disposed && self->m_generation == g)
            self->m_dayClose = std::move(state);
    } catch (...) {
        // The previous state stays.
        ErrorReporter::report(std::current_exception(), QStringLiteral("HomeProvider.dayClose"));
    }
}

void HomeProvider::armClosingTimer()
{
    m_closingTimer.reset();
    if (!m_ownerOrAdmin || m_disposed)
        return;
    const std::optional<ClockTime> closing = parseClockTime(m_closingTime);
    if (!closing)
        return;
    const int minutes = closing->hour * 60 + closing->minute - minutesIntoShopDay(shopNow());
    if (minutes <= 0)
        return;
    m_closingTimer = m_timers.create(TimerFactory::Mode::SingleShot);
    // One second into the closing minute (or up to a minute later: seconds are not counted).
    m_closingTimer->start(std::chrono::seconds(qint64(minutes) * 60 + 1), [this] {
        if (!m_disposed)
            reload();
    });
}

QCoro::Task<void> HomeProvider::refreshStock()
{
    if (!m_canProducts || m_disposed)
        co_return;
    QPointer<HomeProvider> self(this);
    std::optional<CatalogPage> page;
    try {
        QCoro::Task<CatalogPage> call = m_sources.lowStock();
        page = co_await std::move(call);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("HomeProvider.refreshStock"));
    }
    if (!page || !self || self->m_disposed)
        co_return;
    self->applyStock(*page);
    self->m_lowStockError = nullptr;
    self->notify();
}

void HomeProvider::applyStock(const CatalogPage &page)
{
    m_lowStock = page.products;
    m_lowStockCount = page.meta.lowStockCount;
    m_outOfStockCount = page.meta.outOfStockCount;
}

void HomeProvider::onQueued(const QList<OutboxData> &rows)
{
    m_queued = queuedTakingsFrom(rows, shopDayStartedAt(m_shopTz));
    // A delivered sale leaves the outbox before the server's summary holds it: keep showing it
    // until the next run, so the figures never dip.
    if (m_queued.count >= m_queuedShown.count) {
        m_queuedShown = m_queued;
        notify();
    }
}

void HomeProvider::onPendingCount(int count)
{
    if (count == m_pendingCount)
        return;
    m_pendingCount = count;
    notify();
}

QList<AttentionRow> HomeProvider::attentionRows() const
{
    AttentionInput input;
    input.pendingCount = m_pendingCount;
    input.dayNotClosed = dayNotClosed();
    if (m_canPos && m_customerStats)
        input.customersDue = AttentionDue{int(m_customerStats->customersWithDue),
                                          m_customerStats->totalDue + m_queuedShown.credit};
    if (m_canProducts && m_lowStockCount)
        input.stock = AttentionStock{*m_lowStockCount, m_outOfStockCount.value_or(0)};
    if (m_canProducts && m_purchaseSummary)
        input.supplierDue = m_purchaseSummary->outstandingTotal;
    return buildAttention(input);
}

QVariantList HomeProvider::attentionRowValues() const
{
    QVariantList out;
    for (const AttentionRow &row : attentionRows())
        out.append(QVariantMap{{QStringLiteral("kind"), attentionKindName(row.kind)},
                               {QStringLiteral("count"), row.count ? QVariant(*row.count) : QVariant()},
                               {QStringLiteral("amount"), row.amount ? QVariant(*row.amount) : QVariant()}});
    return out;
}

QVariant HomeProvider::summaryValue() const { return gadgetValue(m_summary); }
QVariant HomeProvider::trendValue() const { return m_trend ? QVariant(gadgetList(*m_trend)) : QVariant(); }
QVariant HomeProvider::topProductsValue() const { return m_topProducts ? QVariant(gadgetList(*m_topProducts)) : QVariant(); }
QVariant HomeProvider::customerStatsValue() const { return gadgetValue(m_customerStats); }
QVariant HomeProvider::recentSalesValue() const { return m_recentSales ? QVariant(gadgetList(*m_recentSales)) : QVariant(); }
QVariant HomeProvider::todaySaleCountValue() const { return m_todaySaleCount ? QVariant(*m_todaySaleCount) : QVariant(); }
QVariant HomeProvider::lowStockValue() const { return m_lowStock ? QVariant(gadgetList(*m_lowStock)) : QVariant(); }
QVariant HomeProvider::lowStockCountValue() const { return m_lowStockCount ? QVariant(*m_lowStockCount) : QVariant(); }
QVariant HomeProvider::outOfStockCountValue() const { return m_outOfStockCount ? QVariant(*m_outOfStockCount) : QVariant(); }
QVariant HomeProvider::purchaseSummaryValue() const { return gadgetValue(m_purchaseSummary); }
QVariant HomeProvider::summaryErrorValue() const { return errorValue(m_summaryError); }
QVariant HomeProvider::recentErrorValue() const { return errorValue(m_recentError); }
QVariant HomeProvider::lowStockErrorValue() const { return errorValue(m_lowStockError); }
QVariant HomeProvider::topErrorValue() const { return errorValue(m_topError); }

} // namespace tillora
