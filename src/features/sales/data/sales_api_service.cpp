/*
 * Turns calls for sales into HTTP requests over one client, held by reference, which must outlive
 * the service. The two shorter list calls fill in defaults and end in the six-argument one, which
 * builds the query and reads a page. The two single-sale calls differ only in their request
 * options, and voiding waits for its answer but hands nothing back.
 */
#include "sales_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/item_read.h"
#include "core/network/response_body.h"
#include "core/network/url_encoding.h"

namespace tillora {

namespace {

const QString kSales = QStringLiteral("/sales");

QString salePath(const QString &id)
{
    return itemPath(kSales, id);
}

} // namespace

SalesApiService::SalesApiService() : m_client(ApiClient::client()) {}

SalesApiService::SalesApiService(HttpClient &client) : m_client(client) {}

QCoro::Task<Paginated<Sale>> SalesApiService::getSales(int limit)
{
    return getSales(limit, 1, QString(), QString(), std::nullopt, std::nullopt);
}

QCoro::Task<Paginated<Sale>> SalesApiService::getSales(int limit, int page)
{
    return getSales(limit, page, QString(), QString(), std::nullopt, std::nullopt);
}

QCoro::Task<Paginated<Sale>> SalesApiService::getSales(int limit, int page, QString search, QString status,
                                                       std::optional<QString> from, std::optional<QString> to)
{
    QueryParams params = pageQuery(page, limit);
    addIfNotEmpty(params, QStringLiteral("search"), search);
    // The match is exact, so "completed" or an empty text adds no parameter and the request does
    // not narrow by status.
    if (status == QLatin1String("COMPLETED") || status == QLatin1String("VOIDED"))
        params.append({QStringLiteral("status"), status});
    addDateRange(params, from, to);
    return readPage<Sale>(m_client, kSales, std::move(params), "sales");
}

QCoro::Task<Sale> SalesApiService::getSale(QString id)
{
    return readItem<Sale>(m_client, kSales, std::move(id), RequestOptions(), "sales/:id");
}

QCoro::Task<Sale> SalesApiService::getSaleFresh(QString id)
{
    RequestOptions options;
    options.extra.noCache = true;
    return readItem<Sale>(m_client, kSales, std::move(id), std::move(options), "sales/:id");
}

QCoro::Task<void> SalesApiService::voidSale(QString id)
{
    // The suffix joins after itemPath() has handled the id, so its slash stays a separator.
    const QString path = salePath(id) + QStringLiteral("/void");
    QCoro::Task<ApiResponse> call = m_client.patch(path);
    co_await std::move(call);
}

} // namespace tillora
