/*
 * Feeds the sales history list: it turns the date preset into time bounds, adds the status filter
 * and search text, and asks the sales service for one page. Paging, the preset, the search and the
 * running of loads live in the base class, which calls back into the overrides here. Rows and
 * counts come from the same answer, so they describe the same request.
 */
#include "sales_provider.h"

#include "core/network/api_client.h"
#include "core/utils/date_ranges.h"
#include "core/utils/shop_time.h"
#include "domain/gadget_values.h"

namespace tillora {

namespace {

QString initialFilter(const std::optional<QString> &date)
{
    if (date && *date != QLatin1String("all") && SalesProvider::kDateFilters.contains(*date))
        return *date;
    return QStringLiteral("all");
}

} // namespace

const QStringList SalesProvider::kDateFilters{QStringLiteral("all"), QStringLiteral("today"),
                                              QStringLiteral("yesterday"), QStringLiteral("thisWeek"),
                                              QStringLiteral("thisMonth")};

SalesProvider::SalesProvider(std::optional<QString> initialDate, QString shopTimeZone, QObject *parent)
    : SalesProvider(std::move(initialDate), std::move(shopTimeZone), ApiClient::client(), parent)
{
}

SalesProvider::SalesProvider(std::optional<QString> initialDate, QString shopTimeZone, HttpClient &client,
                             QObject *parent)
    : PagedListProvider(std::move(shopTimeZone), QStringLiteral("SalesProvider"),
                        Shape{QStringLiteral("all"), false, false}, parent),
      m_api(client)
{
    // The preset is set before start(), so the first fetch already uses it. Both calls belong in
    // this constructor, because virtual calls made while the base is being constructed would not
    // reach the overrides here.
    startAtPreset(initialFilter(initialDate));
    start();
}

SalesProvider::~SalesProvider()
{
    // Before the members go: an answer failing as the client closes stores nothing.
    dispose();
}

PagedListProvider::Range SalesProvider::rangeForPreset(const QString &filter) const
{
    if (filter == QLatin1String("all"))
        return {};
    const QDate today = localNow(shopTimeZone()).toUtc().date();
    // The only preset with an upper bound: with today at 10 March, it runs from the start of 9
    // March to the start of 10 March.
    if (filter == QLatin1String("yesterday"))
        return {shopBound(startOfShopDay(today.addDays(-1))), shopBound(startOfShopDay(today))};
    // On a Sunday the week starts that same day, so the range equals today's.
    if (filter == QLatin1String("thisWeek"))
        return {shopBound(startOfShopDay(sundayOnOrBefore(today))), std::nullopt};
    if (filter == QLatin1String("thisMonth"))
        return {shopBound(startOfShopDay(firstOfMonth(today))), std::nullopt};
    // "today"; the constructor and the setters keep other values out, so anything else reads as
    // today rather than as the whole history.
    return {shopBound(startOfShopDay(today)), std::nullopt};
}

QCoro::Task<void> SalesProvider::loadList(std::shared_ptr<Run> run, Range range)
{
    // The service accepts only the upper-case forms, so "completed" goes out as "COMPLETED"; "all"
    // becomes an empty text, which sends no status.
    const QString status = m_statusFilter == QLatin1String("all") ? QString() : m_statusFilter.toUpper();
    QCoro::Task<void> list = storeAnswer(
        m_api.getSales(kPageSize, page(), search(), status, range.first, range.second), run,
        [this](Paginated<Sale> answer) {
            // The rows are moved out first, so keepCounts() must not depend on the answer's data.
            m_sales = std::move(answer.data);
            keepCounts(answer);
        },
        contextOf("fetch"), true);
    co_await std::move(list);
}

QCoro::Task<void> SalesProvider::loadFigures(std::shared_ptr<Run>)
{
    // The history has no figures (wantsFigures()).
    co_return;
}

void SalesProvider::setStatusFilter(const QString &value)
{
    // Choosing the current filter again changes nothing and starts no fetch.
    if (value == m_statusFilter)
        return;
    m_statusFilter = value;
    // A page number reached under the old filter may not exist under the new one.
    restartAtFirstPage();
}

QVariantList SalesProvider::qmlSales() const
{
    return gadgetList(m_sales);
}

} // namespace tillora
