#pragma once

#include "http_types.h"
#include "platform/completer.h"

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <list>
#include <memory>
#include <optional>
#include <variant>

namespace tillora {

// How a GET ended: its answer (any success status, or a stored one served after a network
// failure) or its error.
using CacheOutcome = std::variant<ApiResponse, HttpClientError>;

// The pending outcome of the GET currently fetching a key; identical GETs wait on it.
class InFlightRecord {
public:
    Completer<CacheOutcome> outcome;
};

// The error with its options, and its answer's, no longer pointing at an in-flight record.
HttpClientError withoutCacheRecord(const HttpClientError &error);

// One cached answer.
struct ApiCacheEntry {
    QJsonValue data;
    HttpHeaders headers;
    int statusCode = 200;
    QDateTime storedAt;
    std::optional<QString> storeId;
    bool stale = false;

    // Not stale, and stored strictly less than `freshness` ago (by Clock::shared()).
    bool isFresh(std::chrono::milliseconds freshness) const;
    // A new answer for `options`: a copy of the body, this entry's status and headers, the
    // request's options with isFromCache (or isFromExpiredCache) set.
    ApiResponse toResponse(const RequestOptions &options, bool isFromExpiredCache = false) const;
};

// The in-memory store of GET answers, per session token, store and full address; bounded to
// 150 entries, least recently stored or looked up dropped first. Nothing is persisted. Keys
// hold the Authorization value: they are never logged or reported.
class ApiCacheManager {
public:
    static constexpr int kMaxEntries = 150;
    static constexpr std::chrono::milliseconds kDefaultStaleTime{120000};

    // The process-wide store.
    static ApiCacheManager &instance();

    // (Authorization or "no_auth") "_" (x-store-id or "no_store") "_" full address with query.
    static QString generateCacheKey(const RequestOptions &options);
    // A copy of a JSON value that shares nothing with it.
    static QJsonValue cloneData(const QJsonValue &value);

    // Removes every entry and every in-flight record.
    void clear();
    // Removes the entries of a store: its id recorded, or "_<id>_" in the key. "" removes
    // nothing; in-flight records stay.
    void invalidateStore(const QString &storeId);
    void markAllStale();
    // Marks stale every entry whose key contains the text.
    void markStalePrefix(const QString &prefix);

    // Makes the entry the most recent one (fresh or not), then answers it when no freshness
    // is asked or it is fresh.
    std::optional<ApiCacheEntry> getEntry(const QString &key,
                                          std::optional<std::chrono::milliseconds> freshness = std::nullopt);
    // Stores a 200 answer with a body (not null, not an empty text) as the most recent entry.
    void putResponse(const QString &key, const ApiResponse &response, const std::optional<QString> &storeId);

    // Records the pending outcome of a key, replacing any earlier record.
    void trackInFlight(const QString &key, std::shared_ptr<InFlightRecord> record);
    std::shared_ptr<InFlightRecord> inFlight(const QString &key) const { return m_inFlight.value(key); }
    // Completes the record once and removes it from the table while it is still the key's.
    // The outcome is kept without its pointer back at the record.
    void completeInFlight(const QString &key, const std::shared_ptr<InFlightRecord> &record, CacheOutcome outcome);

    int size() const { return static_cast<int>(m_entries.size()); }
    bool contains(const QString &key) const { return m_entries.contains(key); }
    int inFlightCount() const { return static_cast<int>(m_inFlight.size()); }

private:
    struct Slot {
        ApiCacheEntry entry;
        std::list<QString>::iterator position;
    };
    void remove(const QString &key);

    // Least recent first.
    std::list<QString> m_recency;
    QHash<QString, Slot> m_entries;
    QHash<QString, std::shared_ptr<InFlightRecord>> m_inFlight;
};

} // namespace tillora
