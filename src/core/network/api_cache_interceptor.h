#pragma once

#include "api_cache_manager.h"
#include "http_client.h"

namespace tillora {

// The last step of the shared client's chain: answers GETs from the response cache while
// they are fresh, lets identical GETs in flight share one request, stores 200 answers,
// invalidates the store of every successful write, and serves a stored answer of any age
// when a GET fails for lack of network. GETs to "/auth/" paths and requests marked noCache
// are left alone (writes still invalidate).
class ApiCacheInterceptor final : public Interceptor {
public:
    explicit ApiCacheInterceptor(ApiCacheManager &manager = ApiCacheManager::instance());

    QCoro::Task<std::optional<ApiResponse>> onRequest(RequestOptions &options) override;
    QCoro::Task<ApiResponse> onResponse(ApiResponse response) override;
    QCoro::Task<std::variant<HttpClientError, ApiResponse>> onError(HttpClientError error) override;

    // A failure for lack of network: no connection, one of the three time-outs, or an unknown
    // failure whose text speaks of the network. Error statuses, bad certificates and cancels
    // are not.
    static bool isNetworkError(const HttpClientError &error);

private:
    ApiCacheManager &m_manager;
};

} // namespace tillora
