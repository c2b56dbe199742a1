/*
 * Keeps GET answers in memory, with the pending outcomes of GETs still running, both under the key
 * generateCacheKey() builds. Answers live in two structures that must change together: a hash of
 * entries and a list of keys in order of use, each slot holding the iterator of its own list node.
 * Marking stale leaves both in place, so an old answer can still be read when no freshness is
 * asked. Pending records have their own table, which neither eviction nor invalidation touches.
 */
#include "api_cache_manager.h"

#include "domain/clock.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tillora {

bool ApiCacheEntry::isFresh(std::chrono::milliseconds freshness) const
{
    // With a freshness of 120000 ms, an entry stored 119999 ms ago is fresh and one stored 120000
    // ms ago is not.
    return !stale && storedAt.msecsTo(Clock::shared().now()) < freshness.count();
}

ApiResponse ApiCacheEntry::toResponse(const RequestOptions &options, bool isFromExpiredCache) const
{
    ApiResponse response;
    response.statusCode = statusCode;
    response.headers = headers;
    response.data = ApiCacheManager::cloneData(data);
    response.requestOptions = options;
    response.requestOptions.extra.isFromCache = !isFromExpiredCache;
    response.requestOptions.extra.isFromExpiredCache = isFromExpiredCache;
    return response;
}

ApiCacheManager &ApiCacheManager::instance()
{
    static ApiCacheManager manager;
    return manager;
}

QString ApiCacheManager::generateCacheKey(const RequestOptions &options)
{
    // The headers must be final by now: a key built before the token and store are set falls back
    // to "no_auth" and "no_store". With Authorization "Bearer abc" and store 7 the key starts
    // "Bearer abc_7_".
    const std::optional<QByteArray> auth = options.headers.value("Authorization");
    const std::optional<QByteArray> store = options.headers.value("x-store-id");
    return (auth ? QString::fromUtf8(*auth) : QStringLiteral("no_auth")) + QLatin1Char('_') +
           (store ? QString::fromUtf8(*store) : QStringLiteral("no_store")) + QLatin1Char('_') +
           options.uri.toString(QUrl::FullyEncoded);
}

QJsonValue ApiCacheManager::cloneData(const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject source = value.toObject();
        QJsonObject copy;
        for (auto it = source.begin(); it != source.end(); ++it)
            copy.insert(it.key(), cloneData(it.value()));
        return copy;
    }
    if (value.isArray()) {
        QJsonArray copy;
        for (const QJsonValue &item : value.toArray())
            copy.append(cloneData(item));
        return copy;
    }
    return value;
}

void ApiCacheManager::clear()
{
    m_entries.clear();
    m_recency.clear();
    m_inFlight.clear();
}

void ApiCacheManager::remove(const QString &key)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return;
    // The key may be the text inside this very node (eviction passes m_recency.front()), so it
    // cannot be read after the erase; the hash entry goes by iterator instead.
    m_recency.erase(it->position);
    m_entries.erase(it);
}

void ApiCacheManager::invalidateStore(const QString &storeId)
{
    if (storeId.isEmpty())
        return;
    // Store 7 looks for "_7_", which "Bearer abc_7_" holds and "Bearer abc_17_" does not.
    const QString inKey = QLatin1Char('_') + storeId + QLatin1Char('_');
    // Collected first, since remove() erases from the hash being walked.
    QStringList doomed;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->entry.storeId == storeId || it.key().contains(inKey))
            doomed.append(it.key());
    }
    for (const QString &key : doomed)
        remove(key);
}

void ApiCacheManager::markAllStale()
{
    for (Slot &slot : m_entries)
        slot.entry.stale = true;
}

void ApiCacheManager::markStalePrefix(const QString &prefix)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // Searched anywhere in the key, as a key starts with the Authorization part and not with
        // the address; an empty text marks every entry.
        if (it.key().contains(prefix))
            it->entry.stale = true;
    }
}

std::optional<ApiCacheEntry> ApiCacheManager::getEntry(const QString &key,
                                                       std::optional<std::chrono::milliseconds> freshness)
{
    const auto it = m_entries.find(key);
    if (it == m_entries.end())
        return std::nullopt;
    // Splicing moves the node without invalidating the iterator the slot holds.
    m_recency.splice(m_recency.end(), m_recency, it->position);
    if (freshness && !it->entry.isFresh(*freshness))
        return std::nullopt;
    return it->entry;
}

void ApiCacheManager::putResponse(const QString &key, const ApiResponse &response,
                                  const std::optional<QString> &storeId)
{
    const bool emptyBody = response.data.isNull() || response.data.isUndefined() ||
                           (response.data.isString() && response.data.toString().isEmpty());
    // Leaves before remove(), so a rejected answer does not displace an earlier one under the key.
    if (response.statusCode != 200 || emptyBody)
        return;
    remove(key);
    ApiCacheEntry entry{cloneData(response.data), response.headers, response.statusCode,
                        Clock::shared().now(),    storeId,          false};
    m_recency.push_back(key);
    m_entries.insert(key, Slot{std::move(entry), std::prev(m_recency.end())});
    // The 151st entry pushes out the front key; the new one sits at the back and stays.
    while (m_entries.size() > kMaxEntries)
        remove(m_recency.front());
}

void ApiCacheManager::trackInFlight(const QString &key, std::shared_ptr<InFlightRecord> record)
{
    m_inFlight.insert(key, std::move(record));
}

HttpClientError withoutCacheRecord(const HttpClientError &error)
{
    if (!error.requestOptions().extra.cacheRecord &&
        !(error.response() && error.response()->requestOptions.extra.cacheRecord))
        return error;
    RequestOptions options = error.requestOptions();
    options.extra.cacheRecord.reset();
    std::optional<ApiResponse> response = error.response();
    if (response)
        response->requestOptions.extra.cacheRecord.reset();
    return HttpClientError(error.kind(), std::move(options), std::move(response), error.cause(), error.networkError());
}

namespace {

// The outcome as a record keeps it for its waiters: without the options' pointer back at the
// record. Kept, it would hold the record (and with it the whole answer) alive for good.
CacheOutcome withoutRecord(CacheOutcome outcome)
{
    if (auto *answer = std::get_if<ApiResponse>(&outcome)) {
        answer->requestOptions.extra.cacheRecord.reset();
        return outcome;
    }
    return withoutCacheRecord(std::get<HttpClientError>(outcome));
}

} // namespace

void ApiCacheManager::completeInFlight(const QString &key, const std::shared_ptr<InFlightRecord> &record,
                                       CacheOutcome outcome)
{
    if (!record)
        return;
    // Only this request's own record leaves the table: a newer request of the same key may
    // have registered in the meantime.
    const auto it = m_inFlight.find(key);
    if (it != m_inFlight.end() && it.value() == record)
        m_inFlight.erase(it);
    // Runs even if clear() or a newer request took the record out of the table, because waiters
    // hold the record itself. It comes after the erase since, without an application object,
    // waiters resume inside complete().
    record->outcome.complete(withoutRecord(std::move(outcome)));
}

} // namespace tillora
