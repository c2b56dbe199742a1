#pragma once

#include "core/db/outbox_data.h"
#include "core/db/product_cache_data.h"
#include "domain/date_time.h"
#include "domain/json_writer.h"
#include "domain/product.h"

#include <QByteArrayView>
#include <QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tillora {

class AppDatabase;
class DbWorker;
class SqliteConnection;
struct JobScope;

// A live subscription to a watched query of AppDatabase. Ends when this handle is destroyed
// or cancelled, when the context object given at subscription goes away, or with the database.
class DbWatch {
public:
    DbWatch() = default;
    DbWatch(DbWatch &&other) noexcept;
    DbWatch &operator=(DbWatch &&other) noexcept;
    DbWatch(const DbWatch &) = delete;
    DbWatch &operator=(const DbWatch &) = delete;
    ~DbWatch();

    void cancel();
    bool isActive() const;

private:
    friend class AppDatabase;
    DbWatch(AppDatabase *database, quint64 id) : m_database(database), m_id(id) {}

    QPointer<AppDatabase> m_database;
    quint64 m_id = 0;
};

// The client's local store: one SQLite file ("mervo_pos.sqlite", schema version 6) with the
// outbox of writes owed to the server, the product cache (a store's catalogue, one row per
// product in list order, plus its delta-sync cursor) and the list cache (small JSON lists per
// store and key).
//
// One connection, opened on first use on one worker thread; every operation is a job on that
// thread, run in the order issued, each write in its own transaction. Results come back on
// the thread that owns this object (the UI thread) as tasks; failures (a violated
// constraint, a full disk, a failed upgrade) are thrown from the task. Watches deliver the
// current result at once and again after every write to the outbox made here.
class AppDatabase : public QObject {
    Q_OBJECT
public:
    static constexpr int kSchemaVersion = 6;
    static const QString kFileName; // "mervo_pos.sqlite"

    // filePath: the database file. legacyDir: a folder where older installs kept the file
    // (the Documents folder); when the file is missing at filePath but present there, it is
    // moved over once, with its "-wal" and "-shm" files, before the first open.
    explicit AppDatabase(const QString &filePath, const QString &legacyDir = {}, QObject *parent = nullptr);
    // Lets the queued jobs finish (a handed-over write is never dropped), closes, then answers
    // every task still waiting, here and before returning, with its job's outcome. What those
    // answers go on to ask fails with DatabaseError "the local database is closed"; watches
    // deliver nothing more.
    ~AppDatabase() override;

    // The file in the given app data folder.
    static QString filePathIn(const QString &dataDir);
    // Where older installs kept the file: the user's Documents folder.
    static QString legacyDocumentsDir();

    const QString &filePath() const { return m_filePath; }

    using ErrorHandler = std::function<void(std::exception_ptr)>;

    // --- outbox ---

    // Stores one pending write; answers the new row id. The payload must be a JSON object; it
    // is stored as written (key order kept). A repeated offline sync id fails and inserts
    // nothing.
    QCoro::Task<qint64> enqueue(const DateTime &createdAt, const QString &endpoint, const QString &kind,
                                const QString &offlineSyncId, const OrderedJson &payload, double totalAmount,
                                const QString &storeId);
    QCoro::Task<std::optional<OutboxData>> rowById(qint64 id);
    // Every pending row (all kinds, all stores), oldest first.
    QCoro::Task<QList<OutboxData>> pendingSales();
    QCoro::Task<int> pendingCount();
    // Delivered: status "synced", the receipt number (null clears it), the conflicts as a JSON
    // array (null when none), last attempt now.
    QCoro::Task<void> markSynced(qint64 id, const std::optional<QStringList> &conflicts,
                                 const std::optional<QString> &receiptNumber);
    // markSynced for several rows, in one transaction (all or none).
    struct SyncedMark {
        qint64 id = 0;
        std::optional<QStringList> conflicts;
        std::optional<QString> receiptNumber;
    };
    QCoro::Task<void> markSyncedAll(const QList<SyncedMark> &marks);
    // A failed attempt of a pending row whose current count is retryCount: count + 1, last
    // attempt now, "failed" from the tenth attempt. Answers true when this attempt turned the
    // row "failed".
    QCoro::Task<bool> markAttemptFailed(qint64 id, qint64 retryCount);
    // Puts the store's "failed" rows back to pending with no attempt counted (last attempt
    // kept), in one transaction; answers how many.
    QCoro::Task<int> retryFailed(const QString &storeId);
    // Deletes delivered rows last attempted before the time.
    QCoro::Task<void> pruneSyncedBefore(const DateTime &time);
    // Empties the product cache, the list cache and the outbox; answers the outbox rows deleted.
    QCoro::Task<int> clearAll();
    // Every row not delivered yet: "pending" and "failed" (all kinds, all stores), oldest first.
    QCoro::Task<QList<OutboxData>> unsentRows();
    // Empties the product cache and the list cache; the outbox stays.
    QCoro::Task<void> clearCaches();

    // Watches. The callback runs on this object's thread while context lives. Without
    // onError, a failed query is reported to ErrorReporter.
    [[nodiscard]] DbWatch watchRowById(qint64 id, QObject *context,
                                       std::function<void(const std::optional<OutboxData> &)> onRow,
                                       ErrorHandler onError = {});
    [[nodiscard]] DbWatch watchPendingCount(QObject *context, std::function<void(int)> onCount,
                                            ErrorHandler onError = {});
    // The number of the store's "failed" rows (every kind).
    [[nodiscard]] DbWatch watchFailedCount(const QString &storeId, QObject *context, std::function<void(int)> onCount,
                                           ErrorHandler onError = {});
    // Pending rows of the kind and store, newest first.
    [[nodiscard]] DbWatch watchPendingOfKind(const QString &kind, const QString &storeId, QObject *context,
                                             std::function<void(const QList<OutboxData> &)> onRows,
                                             ErrorHandler onError = {});
    // "failed" rows of the kind and store, newest first.
    [[nodiscard]] DbWatch watchFailedOfKind(const QString &kind, const QString &storeId, QObject *context,
                                            std::function<void(const QList<OutboxData> &)> onRows,
                                            ErrorHandler onError = {});
    // Pending sales of the store created at or after the time, oldest first. A null time
    // throws std::invalid_argument.
    [[nodiscard]] DbWatch watchPendingSalesSince(const QString &storeId, const DateTime &since, QObject *context,
                                                 std::function<void(const QList<OutboxData> &)> onRows,
                                                 ErrorHandler onError = {});

    // --- product cache and list cache ---

    // The product cache keeps one row per product (its text as written, key order kept) with
    // its place in the store's list; every edit writes only the products it touches. A product
    // is known by its text "id": one row per id and store.

    // Replaces the store's catalogue: the list as given (each element's key order kept),
    // cached now, with the cursor (none writes null to both halves). Every element must be an
    // object; one without a text "id" is left out (reported); a repeated id keeps its first
    // place with its last value.
    QCoro::Task<void> saveProductCache(const QString &storeId, const QList<OrderedJson> &products,
                                       const std::optional<ProductCursor> &cursor);
    // The same for products, each as Product::toJson writes it.
    QCoro::Task<void> saveProductCache(const QString &storeId, const QList<Product> &products,
                                       const std::optional<ProductCursor> &cursor);
    QCoro::Task<std::optional<ProductCacheData>> loadProductCache(const QString &storeId);
    // Only the store's catalogue as one JSON list text, its products' stored UTF-8 bytes joined
    // straight into one buffer (no text conversion: a large catalogue is tens of megabytes);
    // none without a row.
    QCoro::Task<std::optional<QByteArray>> loadProductCachePayload(const QString &storeId);
    // Steps through the store's products in list order on the database thread and hands each
    // one's stored UTF-8 text to onRow there, as it is read (the bytes live only during the
    // call): a large catalogue is decoded while it is read, never gathered into one text.
    // Answers false, having called nothing, when the store has no cache. onRow must be safe to
    // run on that thread; what it throws fails the task.
    QCoro::Task<bool> readProductRows(const QString &storeId, std::function<void(QByteArrayView)> onRow);
    // The same, telling onCount first (there too) how many rows will follow.
    QCoro::Task<bool> readProductRows(const QString &storeId, std::function<void(qsizetype)> onCount,
                                      std::function<void(QByteArrayView)> onRow);
    // Only the store's delta cursor (both halves set), without reading the catalogue text;
    // none without a row or a cursor.
    QCoro::Task<std::optional<ProductCursor>> loadProductCursor(const QString &storeId);
    // Merges a delta by id when the stored cursor is still `from` (both halves; a missing row
    // or a missing from-cursor count as null); answers false and writes nothing otherwise.
    QCoro::Task<bool> applyProductDelta(const QString &storeId, const QList<OrderedJson> &changed,
                                        const QStringList &deletedIds, const std::optional<ProductCursor> &from,
                                        const std::optional<ProductCursor> &to);
    // Adds each change to the cached product's "stock", floored at 0. Products the cache does
    // not hold, or whose stored text does not read as an object, are left alone.
    QCoro::Task<void> patchProductStock(const QString &storeId, const QHash<QString, double> &changes);
    // Writes the given fields into each cached product named (added when missing).
    QCoro::Task<void> patchProductFields(const QString &storeId, const QHash<QString, OrderedJson> &patches);
    // Replaces the cached product with the same "id", or appends it. Does nothing when the
    // object's "id" is not a text, or when the store has no cache.
    QCoro::Task<void> patchProductCache(const QString &storeId, const OrderedJson &product);
    QCoro::Task<void> patchProductCache(const QString &storeId, const Product &product);
    QCoro::Task<void> removeFromProductCache(const QString &storeId, const QString &productId);

    // Replaces the (store, key) list, cached now. The value must be a JSON array.
    QCoro::Task<void> saveList(const QString &storeId, const QString &key, const OrderedJson &list);
    // The stored list, or nothing when there is none. A stored value that is not a list is
    // reported ("AppDatabase.loadList key=…") and answers nothing.
    QCoro::Task<std::optional<QJsonArray>> loadList(const QString &storeId, const QString &key);

signals:
    // Once the file was found damaged (SQLite: corrupt, or not a database) and moved aside
    // whole as asidePath; a new file took its place, holding the carried outbox rows that could
    // still be read (ids and sync ids as they were). The caches start empty.
    void fileSetAside(const QString &asidePath, int carriedRows);
    // After every write to the product cache (any store, any operation), after its commit.
    void productCacheChanged();
    // Just before productCacheChanged, for each store the write changed: what it changed.
    void productCacheEdited(const tillora::ProductCacheEdit &edit);

private:
    enum class Table { Outbox = 1, ProductCache = 2, ListCache = 4 };
    struct Impl;
    struct WatchQuery;
    struct Subscriber {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void(const std::any &)> deliver;
        ErrorHandler onError;
        std::shared_ptr<const WatchQuery> query;
    };
    struct Outcome; // what a job sends back besides its value
    template <typename R> class JobAwaiter;

    // Runs job on the worker; tables: the ones it may write (the watches of the outbox run
    // again after a job that wrote it).
    template <typename R> JobAwaiter<R> run(std::function<R(JobScope &)> job, int tables = 0);
    using Watched = std::vector<std::pair<quint64, std::shared_ptr<const WatchQuery>>>;
    void post(std::function<std::any(JobScope &)> work, std::function<void(const Outcome &)> done, int tables,
              Watched initialQueries = {});
    void finishJob(const Outcome &outcome);
    static std::exception_ptr closedError();

    DbWatch watchOfKind(const QString &status, const QString &kind, const QString &storeId, QObject *context,
                        std::function<void(const QList<OutboxData> &)> onRows, ErrorHandler onError);
    DbWatch subscribe(QObject *context, std::function<std::any(SqliteConnection &)> query,
                      std::function<void(const std::any &)> deliver, ErrorHandler onError);
    void unsubscribe(quint64 id);
    bool isSubscribed(quint64 id) const { return m_subscribers.count(id) != 0; }
    friend class DbWatch;

    QString m_filePath;
    std::shared_ptr<Impl> m_impl;
    std::unique_ptr<DbWorker> m_worker;
    std::map<quint64, Subscriber> m_subscribers;
    quint64 m_nextWatchId = 1;
    bool m_closed = false; // set by the destructor once the worker has stopped
};

} // namespace tillora
