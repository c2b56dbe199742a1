/*
 * Answers repeated GETs from a cache, lets identical GETs in flight share one response, and drops
 * cached data after a successful write. The request step gives a cacheable GET a key and a record;
 * the response or error step uses them to store the answer and wake those waiting. Both of those
 * steps must complete the record, or waiting requests would stay suspended. After a network
 * failure a stored entry can take the error's place.
 */
#include "api_cache_interceptor.h"

#include <utility>

namespace tillora {

namespace {

using ErrorOutcome = std::variant<HttpClientError, ApiResponse>;

bool isCacheable(const RequestOptions &options)
{
    return options.isGet() && !options.path.contains(QLatin1String("/auth/")) && !options.extra.noCache;
}

// Recorded by the request step: only those GETs are stored, served or completed.
bool isRecorded(const RequestOptions &options)
{
    return options.isGet() && !options.extra.cacheKey.isEmpty();
}

} // namespace

ApiCacheInterceptor::ApiCacheInterceptor(ApiCacheManager &manager) : m_manager(manager) {}

bool ApiCacheInterceptor::isNetworkError(const HttpClientError &error)
{
    switch (error.kind()) {
    case HttpErrorKind::ConnectionError:
    case HttpErrorKind::ConnectionTimeout:
    case HttpErrorKind::ReceiveTimeout:
    case HttpErrorKind::SendTimeout: return true;
    case HttpErrorKind::Unknown: {
        // The cause text is matched with case, so "Network" counts as a network failure and
        // "network" does not.
        const QString &cause = error.cause();
        return cause.contains(QLatin1String("SocketException")) ||
               cause.contains(QLatin1String("Connection refused")) || cause.contains(QLatin1String("Network"));
    }
    default: return false;
    }
}

QCoro::Task<std::optional<ApiResponse>> ApiCacheInterceptor::onRequest(RequestOptions &options)
{
    if (!isCacheable(options))
        co_return std::nullopt;

    // The security-PIN resend of a GET still in flight: it neither looks up nor waits on its
    // own first request, and its outcome completes that request's record.
    if (options.extra.cacheRecord && !options.extra.cacheRecord->outcome.isCompleted())
        co_return std::nullopt;

    const QString key = ApiCacheManager::generateCacheKey(options);
    const std::optional<QByteArray> store = options.headers.value("x-store-id");
    options.extra.cacheKey = key;
    options.extra.cacheStoreId = store ? std::optional<QString>(QString::fromUtf8(*store)) : std::nullopt;
    // A record still here was completed by an earlier send; it is dropped so that this one gets
    // its own.
    options.extra.cacheRecord.reset();

    // A refresh skips both the lookup and the wait, yet is still recorded below, so others can
    // wait on it and its answer is stored.
    if (!options.extra.refresh) {
        const std::chrono::milliseconds freshness =
            options.extra.staleTime.value_or(ApiCacheManager::kDefaultStaleTime);
        if (const std::optional<ApiCacheEntry> entry = m_manager.getEntry(key, freshness))
            co_return entry->toResponse(options);

        if (const std::shared_ptr<InFlightRecord> pending = m_manager.inFlight(key)) {
            const CacheOutcome outcome = co_await pending->outcome;
            if (const auto *answer = std::get_if<ApiResponse>(&outcome)) {
                // The waiter gets its own clone of the data and keeps its own request options, so
                // changing its answer does not touch the first caller's.
                ApiResponse copy;
                copy.statusCode = answer->statusCode;
                copy.headers = answer->headers;
                copy.data = ApiCacheManager::cloneData(answer->data);
                copy.requestOptions = options;
                copy.requestOptions.extra.isCoalesced = true;
                co_return copy;
            }
            // The first one failed: this request goes out on its own.
        }
    }

    // Requests whose shared wait failed can each arrive here with a record under the same key, so
    // completion passes the record along with the key.
    auto record = std::make_shared<InFlightRecord>();
    options.extra.cacheRecord = record;
    m_manager.trackInFlight(key, std::move(record));
    co_return std::nullopt;
}

QCoro::Task<ApiResponse> ApiCacheInterceptor::onResponse(ApiResponse response)
{
    const RequestOptions &options = response.requestOptions;
    // A POST answered with 204 counts as a write and one answered with 404 does not. With a store
    // header only that store is invalidated; without one everything goes.
    if (!options.isGet() && response.statusCode >= 200 && response.statusCode < 400) {
        if (const std::optional<QByteArray> store = options.headers.value("x-store-id"))
            m_manager.invalidateStore(QString::fromUtf8(*store));
        else
            m_manager.clear();
    }
    if (isRecorded(options)) {
        // Other statuses are not stored, but they still complete the record below.
        if (response.statusCode == 200)
            m_manager.putResponse(options.extra.cacheKey, response, options.extra.cacheStoreId);
        // Completed: nothing resends on the record any more, and the answer no longer holds it.
        const std::shared_ptr<InFlightRecord> record =
            std::exchange(response.requestOptions.extra.cacheRecord, nullptr);
        // The answer becomes the record's outcome; if it still owned the record, the two would
        // keep each other alive.
        m_manager.completeInFlight(response.requestOptions.extra.cacheKey, record, response);
    }
    co_return response;
}

QCoro::Task<ErrorOutcome> ApiCacheInterceptor::onError(HttpClientError error)
{
    const RequestOptions &options = error.requestOptions();
    if (!isRecorded(options))
        co_return ErrorOutcome(std::move(error));

    const QString key = options.extra.cacheKey;
    const std::shared_ptr<InFlightRecord> record = options.extra.cacheRecord;
    // Whatever is passed on no longer holds the record it completes.
    if (isNetworkError(error)) {
        // No stale time is passed, unlike in the request step.
        if (const std::optional<ApiCacheEntry> entry = m_manager.getEntry(key)) {
            ApiResponse stored = entry->toResponse(options, true);
            stored.requestOptions.extra.cacheRecord.reset();
            m_manager.completeInFlight(key, record, stored);
            co_return ErrorOutcome(std::move(stored));
        }
    }
    HttpClientError passed = withoutCacheRecord(error);
    // Requests waiting on the record receive this error and then go out on their own.
    m_manager.completeInFlight(key, record, passed);
    co_return ErrorOutcome(std::move(passed));
}

} // namespace tillora
