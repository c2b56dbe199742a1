#include "custom_barcodes_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "domain/malformed_response.h"

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

CustomBarcodesApiService::CustomBarcodesApiService() : m_client(ApiClient::client()) {}

CustomBarcodesApiService::CustomBarcodesApiService(HttpClient &client) : m_client(client) {}

QCoro::Task<Paginated<CustomBarcodeRow>> CustomBarcodesApiService::getCustomBarcodes(int page, QString search)
{
    // Every value is encoded by the client's query writer, never joined in by hand.
    QueryParams query;
    addIfNotEmpty(query, QStringLiteral("search"), search);
    query.append({QStringLiteral("page"), QString::number(page)});
    query.append({QStringLiteral("limit"), QString::number(kPageSize)});
    const QString path = QStringLiteral("/products/custom-barcodes");
    QCoro::Task<ApiResponse> call = m_client.get(path, query);
    const ApiResponse response = co_await std::move(call);
    QJsonObject body;
    if (response.data.isObject())
        body = response.data.toObject();
    else if (!response.data.isNull() && !response.data.isUndefined())
        throw MalformedResponseException(QStringLiteral("custom barcodes: the answer is not an object"));
    co_return Paginated<CustomBarcodeRow>::fromJson(body, &CustomBarcodeRow::fromJson);
}

} // namespace tillora
