/*
 * Holds the state behind the activity feed: five tabs of paged rows, a search text, a date and a
 * type filter, and the figures for today. A setter that changes something starts fetch, which
 * loads only the active tab. Each fetch takes a new generation number, and its answer is stored
 * only while that number is the latest, so a slow request cannot overwrite newer rows. The figures
 * are loaded apart, with a counter of their own. The functions in the activity namespace translate
 * the filters into request values.
 */
#include "activity_provider.h"

#include "core/network/api_client.h"
#include "core/services/follow_language.h"
#include "core/utils/date_ranges.h"
#include "core/utils/shop_time.h"
#include "domain/gadget_values.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace tillora {

namespace {

bool isOneOf(const QString &value, std::initializer_list<const char *> options)
{
    for (const char *option : options)
        if (value == QLatin1String(option))
            return true;
    return false;
}

} // namespace

namespace activity {

// One type filter serves several tabs, so the words of both the feed and the sales list are
// understood: "SALE" and "COMPLETED" ask for completed sales, "RETURN" and "VOIDED" for voided
// ones. Any other choice, such as "PAYMENT", leaves the status open.
std::optional<QString> salesStatusFor(const QString &typeFilter)
{
    if (isOneOf(typeFilter, {"SALE", "COMPLETED"}))
        return QStringLiteral("COMPLETED");
    if (isOneOf(typeFilter, {"RETURN", "VOIDED"}))
        return QStringLiteral("VOIDED");
    return std::nullopt;
}

// Translates the other way round from salesStatusFor: "COMPLETED" becomes "SALE" and "VOIDED"
// becomes "RETURN". Customer types mean nothing to the stock list and set no type; whatever is
// left passes through unchanged.
std::optional<QString> stockTypeFor(const QString &typeFilter)
{
    if (typeFilter == QLatin1String("COMPLETED"))
        return QStringLiteral("SALE");
    if (typeFilter == QLatin1String("VOIDED"))
        return QStringLiteral("RETURN");
    if (isOneOf(typeFilter, {"all", "CREDIT", "PAYMENT"}))
        return std::nullopt;
    return typeFilter;
}

std::optional<QString> customerTypeFor(const QString &typeFilter)
{
    if (isOneOf(typeFilter, {"CREDIT", "PAYMENT"}))
        return typeFilter;
    return std::nullopt;
}

// "all" gives "sales,adjustments,customers", "SALE" gives "sales", "RETURN" gives
// "sales,adjustments" and "CREDIT" gives "customers". The middle test is a negative one, so a type
// that no test names still asks for "adjustments" and the result is never empty.
QString feedSourcesFor(const QString &typeFilter)
{
    QStringList sources;
    if (isOneOf(typeFilter, {"all", "SALE", "RETURN"}))
        sources.append(QStringLiteral("sales"));
    if (!isOneOf(typeFilter, {"CREDIT", "PAYMENT", "SALE"}))
        sources.append(QStringLiteral("adjustments"));
    if (isOneOf(typeFilter, {"all", "CREDIT", "PAYMENT"}))
        sources.append(QStringLiteral("customers"));
    return sources.join(QLatin1Char(','));
}

// Differs from stockTypeFor for "SALE" alone: the feed then asks only for the sales source, so an
// adjustment type would have nothing to narrow.
std::optional<QString> feedAdjustmentTypeFor(const QString &typeFilter)
{
    if (isOneOf(typeFilter, {"all", "SALE", "CREDIT", "PAYMENT"}))
        return std::nullopt;
    return stockTypeFor(typeFilter);
}

// Gives the start and the end of the range, an unset one being open. With today a Wednesday the
// 15th, "thisWeek" starts on Sunday the 12th and "thisMonth" on the 1st. Only "yesterday" has an
// end, from the start of the 14th to the start of the 15th.
std::pair<std::optional<QString>, std::optional<QString>> dateRangeFor(const QString &dateFilter, const QDate &today)
{
    const QString midnight = shopBound(startOfShopDay(today));
    if (dateFilter == QLatin1String("today"))
        return {midnight, std::nullopt};
    if (dateFilter == QLatin1String("yesterday"))
        return {shopBound(startOfShopDay(today.addDays(-1))), midnight};
    if (dateFilter == QLatin1String("thisWeek"))
        return {shopBound(startOfShopDay(sundayOnOrBefore(today))), std::nullopt};
    if (dateFilter == QLatin1String("thisMonth"))
        return {shopBound(startOfShopDay(firstOfMonth(today))), std::nullopt};
    // "all" and anything unknown: the whole history.
    return {};
}

} // namespace activity

// fetch awaits a load only for a name in this list, so a new tab needs an entry here and a branch
// there; an entry without a branch would await an empty task.
const QStringList ActivityProvider::kTabs{QStringLiteral("all"), QStringLiteral("sales"), QStringLiteral("stock"),
                                          QStringLiteral("customers"), QStringLiteral("discounts")};

ActivityProvider::ActivityProvider(QString timeZoneId, QObject *parent)
    : ActivityProvider(std::move(timeZoneId), ApiClient::client(), parent)
{
}

ActivityProvider::ActivityProvider(QString timeZoneId, HttpClient &client, QObject *parent)
    : QObject(parent), m_zone(std::move(timeZoneId)), m_salesApi(client), m_activityApi(client)
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
    // Both loads begin inside the constructor, so the first changed signal goes out before a
    // caller can have connected. Read the state once after construction instead of waiting for
    // that signal.
    startFetch();
    runDetached(fetchInsights(), QStringLiteral("ActivityProvider.fetchInsights"));
}

ActivityProvider::~ActivityProvider()
{
    // A QPointer is cleared only in the QObject destructor, which runs after this one; the flag
    // covers the time in between.
    m_disposed = true;
}

bool ActivityProvider::hasActiveFilters() const
{
    return m_dateFilter != QLatin1String("all") || m_typeFilter != QLatin1String("all");
}

QList<ActivityFeedRecord> ActivityProvider::unifiedFeed() const
{
    QList<ActivityFeedRecord> records;
    // The rows of the feed stay in m_feedItems while another tab is open, but are not given out.
    if (m_activeTab != QLatin1String("all"))
        return records;
    for (const ActivityFeedItem &item : m_feedItems) {
        // The first part that is set wins, in the order sale, adjustment, customer; an item with
        // none of them is skipped.
        if (item.sale)
            records.append(*item.sale);
        else if (item.adjustment)
            records.append(*item.adjustment);
        else if (item.customer)
            records.append(*item.customer);
    }
    return records;
}

// Looks at the rows of the active tab alone, which is what fetch needs to decide whether a failure
// is shown. An unknown tab name counts as empty, since unifiedFeed gives nothing outside "all".
bool ActivityProvider::activeTabEmpty() const
{
    if (m_activeTab == QLatin1String("sales"))
        return m_sales.isEmpty();
    if (m_activeTab == QLatin1String("stock"))
        return m_adjustments.isEmpty();
    if (m_activeTab == QLatin1String("customers"))
        return m_customerTransactions.isEmpty();
    if (m_activeTab == QLatin1String("discounts"))
        return m_saleEvents.isEmpty();
    return unifiedFeed().isEmpty();
}

std::pair<std::optional<QString>, std::optional<QString>> ActivityProvider::dateRange() const
{
    // The shop's calendar day, recomputed at every fetch so that midnight moves "today".
    return activity::dateRangeFor(m_dateFilter, localNow(m_zone).toUtc().date());
}

template <typename T>
bool ActivityProvider::accept(Paginated<T> &answer, int &page, int &totalPages, QList<T> &rows)
{
    // A new query can leave the tab on a page past its new end: ask again for the last page
    // rather than show an empty list while there are matches.
    if (answer.totalPages >= 1 && page > answer.totalPages) {
        // On page 5 with a total of 3, page becomes 3, the old rows stay and false makes fetch ask
        // again. A total of 0 does not come here, so an empty result is stored and cannot cause a
        // further request.
        page = int(answer.totalPages);
        return false;
    }
    rows = std::move(answer.data);
    totalPages = int(answer.totalPages);
    return true;
}

ActivityQuery ActivityProvider::tabQuery(int page, const Range &range, bool searched) const
{
    ActivityQuery query;
    query.page = page;
    query.from = range.first;
    query.to = range.second;
    // The search text may be empty here; ActivityApiService leaves out an empty one.
    if (searched)
        query.search = m_search;
    return query;
}

// The three pointers lead to members of this provider, so they may be followed only after the
// check on self has passed. The result is false only when accept has moved the page back; an
// overtaken answer gives true and changes nothing.
template <typename T>
QCoro::Task<bool> ActivityProvider::loadTab(QCoro::Task<Paginated<T>> call, int generation, int *page, int *totalPages,
                                            QList<T> *rows)
{
    QPointer<ActivityProvider> self(this);
    Paginated<T> answer = co_await std::move(call);
    // A newer fetch owns the rows; the caller stops at its own check.
    if (!self || self->m_disposed || self->m_generation != generation)
        co_return true;
    const bool stored = self->accept(answer, *page, *totalPages, *rows);
    co_return stored;
}

QCoro::Task<void> ActivityProvider::fetch()
{
    if (m_disposed)
        co_return;
    QPointer<ActivityProvider> self(this);
    // Raising the number is what makes earlier fetches stale: they find it changed after their
    // await and leave the state alone.
    const int generation = ++m_generation;
    m_loading = true;
    notify();

    // self is tested first, because the members can be read only while the object exists.
    const auto current = [&self, generation] { return self && !self->m_disposed && self->m_generation == generation; };
    const std::pair<std::optional<QString>, std::optional<QString>> range = dateRange();
    const QString tab = m_activeTab;
    std::exception_ptr failure;
    // Starts as true so that a failed load or an unknown tab takes the normal way out and does not
    // ask again.
    bool stored = true;
    try {
        // A QCoro task runs as soon as its function is called, up to its first suspension, so each
        // branch already starts the work. The await stays in one place below.
        QCoro::Task<bool> load;
        if (tab == QLatin1String("all")) {
            ActivityQuery query = tabQuery(m_timelinePage, range, true);
            query.sources = activity::feedSourcesFor(m_typeFilter);
            query.salesStatus = activity::salesStatusFor(m_typeFilter);
            query.adjustmentType = activity::feedAdjustmentTypeFor(m_typeFilter);
            query.customerTxType = activity::customerTypeFor(m_typeFilter);
            load = loadTab(m_activityApi.getFeed(std::move(query)), generation, &m_timelinePage, &m_timelineTotalPages,
                           &m_feedItems);
        } else if (tab == QLatin1String("sales")) {
            const std::optional<QString> status = activity::salesStatusFor(m_typeFilter);
            // The one tab loaded through the sales service; a missing status is handed over as an
            // empty text.
            load = loadTab(m_salesApi.getSales(kPageSize, m_salesPage, m_search, status.value_or(QString()),
                                               range.first, range.second),
                           generation, &m_salesPage, &m_salesTotalPages, &m_sales);
        } else if (tab == QLatin1String("stock")) {
            ActivityQuery query = tabQuery(m_stockPage, range, true);
            query.type = activity::stockTypeFor(m_typeFilter);
            load = loadTab(m_activityApi.getStockAdjustments(std::move(query)), generation, &m_stockPage,
                           &m_stockTotalPages, &m_adjustments);
        } else if (tab == QLatin1String("customers")) {
            ActivityQuery query = tabQuery(m_customerPage, range, true);
            query.type = activity::customerTypeFor(m_typeFilter);
            load = loadTab(m_activityApi.getCustomerTransactions(std::move(query)), generation, &m_customerPage,
                           &m_customerTotalPages, &m_customerTransactions);
        } else if (tab == QLatin1String("discounts")) {
            // The events of sales are filtered by date alone: neither the search nor the type.
            load = loadTab(m_activityApi.getSaleEvents(tabQuery(m_saleEventsPage, range, false)), generation,
                           &m_saleEventsPage, &m_saleEventsTotalPages, &m_saleEvents);
        }
        // A tab of no known kind asks nothing.
        if (kTabs.contains(tab))
            stored = co_await std::move(load);
    } catch (...) {
        // Kept for later, because only the current fetch may show it. It is reported at once, so
        // the failure of an overtaken fetch is reported too.
        failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("ActivityProvider.fetch"));
    }
    // The provider may have been destroyed during the await, so no member may be touched before
    // this check. An overtaken fetch also leaves m_loading alone, as the newer one resets it.
    if (!current())
        co_return;
    if (!stored) {
        // The follow-up for the last page owns `loading`, `hasLoaded` and `error`.
        QCoro::Task<void> again = fetch();
        // Awaited and not detached, so that whoever awaits the first fetch, such as refresh, goes
        // on only after the follow-up has ended.
        co_await std::move(again);
        co_return;
    }
    m_loading = false;
    // Also set after a failure: it tells that a load has ended, not that rows have come.
    m_hasLoaded = true;
    // Success clears an old error. A failure sets the text only when the tab has no rows to show;
    // with rows on display they stay and m_error is left as it was.
    if (!failure)
        m_error.clear();
    else if (activeTabEmpty())
        m_error = ShownText::failure(failure, QStringLiteral("common.error"));
    notify();
}

QCoro::Task<void> ActivityProvider::fetchInsights()
{
    if (m_disposed)
        co_return;
    QPointer<ActivityProvider> self(this);
    // Apart from m_generation, so that a change of filter or page does not discard figures still
    // under way.
    const int generation = ++m_insightsGeneration;
    try {
        QCoro::Task<ActivityInsightsData> call = m_activityApi.getInsights();
        const ActivityInsightsData figures = co_await std::move(call);
        // The same test as in fetch, needed before the first member is written after the await.
        if (!self || self->m_disposed || self->m_insightsGeneration != generation)
            co_return;
        m_totalSalesToday = figures.totalSalesToday;
        m_movementsToday = figures.movementsToday;
        m_alertsToday = figures.alertsToday;
        notify();
    } catch (...) {
        // The strip keeps the figures it shows.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ActivityProvider.fetchInsights"));
    }
}

QCoro::Task<void> ActivityProvider::refresh()
{
    if (m_disposed)
        co_return;
    // Both tasks are started before either is awaited, so the requests overlap. After the first
    // await only these locals are used, since the provider may be gone by then.
    QCoro::Task<void> rows = fetch();
    QCoro::Task<void> figures = fetchInsights();
    co_await std::move(rows);
    co_await std::move(figures);
}

void ActivityProvider::reload()
{
    runDetached(refresh(), QStringLiteral("ActivityProvider.refresh"));
}

void ActivityProvider::startFetch()
{
    runDetached(fetch(), QStringLiteral("ActivityProvider.fetch"));
}

// Choosing the value already set returns at once and keeps the page and the rows. The pages are
// reset before the fetch starts, because fetch reads the page number straight away.
void ActivityProvider::refilter(QString &field, const QString &value, std::initializer_list<int *> pages)
{
    if (value == field)
        return;
    field = value;
    // Only the pages whose rows the change narrows start again at 1.
    for (int *page : pages)
        *page = 1;
    startFetch();
}

void ActivityProvider::setActiveTab(const QString &tab)
{
    // The timeline page is not in the list, so returning to "all" finds the page that was left,
    // while the other tabs start at 1.
    refilter(m_activeTab, tab, {&m_salesPage, &m_stockPage, &m_customerPage, &m_saleEventsPage});
}

void ActivityProvider::setDateFilter(const QString &value)
{
    refilter(m_dateFilter, value, {&m_salesPage, &m_stockPage, &m_saleEventsPage});
}

void ActivityProvider::setTypeFilter(const QString &value)
{
    // The page of the sale events is left alone, because that list is requested without a type.
    refilter(m_typeFilter, value, {&m_timelinePage, &m_salesPage, &m_stockPage, &m_customerPage});
}

void ActivityProvider::setSearch(const QString &text)
{
    refilter(m_search, text, {&m_salesPage, &m_stockPage});
}

void ActivityProvider::clearSearch()
{
    setSearch(QString());
    // The search box drops what it still holds, typed or pending.
    if (!m_disposed)
        emit searchReset();
}

// A page past the end is not refused here; accept brings it back to the last page once the answer
// tells the total.
void ActivityProvider::setPage(int &field, int page)
{
    if (page == field)
        return;
    field = page;
    startFetch();
}

void ActivityProvider::setTimelinePage(int page)
{
    setPage(m_timelinePage, page);
}

void ActivityProvider::setSalesPage(int page)
{
    setPage(m_salesPage, page);
}

void ActivityProvider::setStockPage(int page)
{
    setPage(m_stockPage, page);
}

void ActivityProvider::setCustomerPage(int page)
{
    setPage(m_customerPage, page);
}

void ActivityProvider::setSaleEventsPage(int page)
{
    setPage(m_saleEventsPage, page);
}

void ActivityProvider::clearFilters()
{
    // The fields are set directly and not through their setters, so the three changes cause one
    // request instead of up to three. The active tab is kept.
    m_search.clear();
    m_typeFilter = QStringLiteral("all");
    m_dateFilter = QStringLiteral("all");
    m_timelinePage = m_salesPage = m_stockPage = m_customerPage = m_saleEventsPage = 1;
    if (!m_disposed)
        emit searchReset();
    startFetch();
}

void ActivityProvider::resetForStoreSwitch()
{
    // Nothing of the old store stays on screen, also when the reload fails.
    m_feedItems.clear();
    m_sales.clear();
    m_adjustments.clear();
    m_customerTransactions.clear();
    m_saleEvents.clear();
    m_totalSalesToday = 0;
    m_movementsToday = 0;
    m_alertsToday = 0;
    m_hasLoaded = false;
    // Starting the reload raises both generation numbers, so answers still under way for the old
    // store are dropped. The filters and page numbers carry over to the new store.
    reload();
}

// Stops the provider without deleting it: answers still under way are dropped and later fetches
// return at once.
void ActivityProvider::dispose()
{
    m_disposed = true;
}

void ActivityProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

QVariantList ActivityProvider::qmlSales() const
{
    return gadgetList(m_sales);
}

QVariantList ActivityProvider::qmlAdjustments() const
{
    return gadgetList(m_adjustments);
}

QVariantList ActivityProvider::qmlCustomerTransactions() const
{
    return gadgetList(m_customerTransactions);
}

QVariantList ActivityProvider::qmlSaleEvents() const
{
    return gadgetList(m_saleEvents);
}

QVariantList ActivityProvider::qmlUnifiedFeed() const
{
    QVariantList out;
    // Each record goes out as a map of "kind" and "record", in feed order, so that QML can tell
    // the three record types apart.
    for (const ActivityFeedRecord &record : unifiedFeed()) {
        if (const Sale *sale = std::get_if<Sale>(&record))
            out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("sale")},
                                   {QStringLiteral("record"), QVariant::fromValue(*sale)}});
        else if (const StockAdjustment *adjustment = std::get_if<StockAdjustment>(&record))
            out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("adjustment")},
                                   {QStringLiteral("record"), QVariant::fromValue(*adjustment)}});
        else if (const auto *transaction = std::get_if<activity::CustomerTransaction>(&record))
            out.append(QVariantMap{{QStringLiteral("kind"), QStringLiteral("customer")},
                                   {QStringLiteral("record"), QVariant::fromValue(*transaction)}});
    }
    return out;
}

QVariant ActivityProvider::qmlError() const
{
    return gadgetValue(error());
}

} // namespace tillora
