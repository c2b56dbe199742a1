/*
 * Sends the GET requests of the activity endpoints and turns the answers into domain objects. Each
 * list call builds its parameters from an ActivityQuery, starting with the page, the limit and the
 * date range, then awaits the client and parses the body with the row type's own fromJson. Errors
 * from the request or the parsing pass through to whoever awaits the task.
 */
#include "activity_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/response_body.h"
#include "core/network/url_encoding.h"

namespace tillora {

namespace {

QueryParams pageParams(const ActivityQuery &query)
{
    // The limit is the fixed page size, so a page number means the same rows at each call. Page 2
    // with only a start date gives page=2, limit=20 and from.
    QueryParams params{{QStringLiteral("page"), QString::number(query.page)},
                       {QStringLiteral("limit"), QString::number(ActivityApiService::kPageSize)}};
    if (query.from)
        params.append({QStringLiteral("from"), *query.from});
    if (query.to)
        params.append({QStringLiteral("to"), *query.to});
    return params;
}

void addSearch(QueryParams &params, const ActivityQuery &query)
{
    // Unset and empty are treated alike, so a caller may pass on a blank search box as it is.
    if (query.search && !query.search->isEmpty())
        params.append({QStringLiteral("search"), *query.search});
}

// The per-kind lists: "type" (never "all"), then "search".
QueryParams kindParams(const ActivityQuery &query)
{
    QueryParams params = pageParams(query);
    // The text "all" is a choice of the filter and not a type, so it is dropped here even if a
    // caller passes it on.
    if (query.type && *query.type != QLatin1String("all"))
        params.append({QStringLiteral("type"), *query.type});
    addSearch(params, query);
    return params;
}

} // namespace

ActivityApiService::ActivityApiService() : m_client(ApiClient::client()) {}

// Only a reference is kept: the client has to outlive the service and the calls still under way.
ActivityApiService::ActivityApiService(HttpClient &client) : m_client(client) {}

QCoro::Task<ActivityInsightsData> ActivityApiService::getInsights()
{
    const QString path = QStringLiteral("/activity/insights");
    // The path and the task are named locals, so they live in the coroutine frame until the answer
    // is there.
    QCoro::Task<ApiResponse> call = m_client.get(path);
    const ApiResponse response = co_await std::move(call);
    co_return ActivityInsightsData::fromJson(objectBody(response, "activity/insights"));
}

// The query is taken by value in each list call, because a coroutine copies such a parameter into
// its frame, where it outlasts the caller's own object across the await.
QCoro::Task<Paginated<ActivityFeedItem>> ActivityApiService::getFeed(ActivityQuery query)
{
    QueryParams params = pageParams(query);
    addSearch(params, query);
    // Added without a check, unlike the filters around it, so the key goes out even for an empty
    // text.
    params.append({QStringLiteral("sources"), query.sources});
    addIfGiven(params, QStringLiteral("salesStatus"), query.salesStatus);
    addIfGiven(params, QStringLiteral("adjustmentType"), query.adjustmentType);
    addIfGiven(params, QStringLiteral("customerTxType"), query.customerTxType);
    const QString path = QStringLiteral("/activity/feed");
    QCoro::Task<ApiResponse> call = m_client.get(path, params);
    const ApiResponse response = co_await std::move(call);
    co_return Paginated<ActivityFeedItem>::fromJson(objectBody(response, "activity/feed"), &ActivityFeedItem::fromJson);
}

QCoro::Task<Paginated<SaleEvent>> ActivityApiService::getSaleEvents(ActivityQuery query)
{
    const QueryParams params = pageParams(query);
    const QString path = QStringLiteral("/activity/sale-events");
    QCoro::Task<ApiResponse> call = m_client.get(path, params);
    const ApiResponse response = co_await std::move(call);
    co_return Paginated<SaleEvent>::fromJson(objectBody(response, "activity/sale-events"), &SaleEvent::fromJson);
}

QCoro::Task<Paginated<activity::CustomerTransaction>> ActivityApiService::getCustomerTransactions(ActivityQuery query)
{
    const QueryParams params = kindParams(query);
    const QString path = QStringLiteral("/activity/customer-transactions");
    QCoro::Task<ApiResponse> call = m_client.get(path, params);
    const ApiResponse response = co_await std::move(call);
    co_return Paginated<activity::CustomerTransaction>::fromJson(objectBody(response, "activity/customer-transactions"),
                                                                 &activity::CustomerTransaction::fromJson);
}

QCoro::Task<Paginated<StockAdjustment>> ActivityApiService::getStockAdjustments(ActivityQuery query)
{
    const QueryParams params = kindParams(query);
    const QString path = QStringLiteral("/activity/stock-adjustments");
    QCoro::Task<ApiResponse> call = m_client.get(path, params);
    const ApiResponse response = co_await std::move(call);
    co_return Paginated<StockAdjustment>::fromJson(objectBody(response, "activity/stock-adjustments"),
                                                   &StockAdjustment::fromJson);
}

} // namespace tillora
