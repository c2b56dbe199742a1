#pragma once

#include "core/offline/catalog_pool.h"
#include "core/offline/catalog_query.h"
#include "domain/json_writer.h"
#include "domain/product.h"
#include "platform/completer.h"
#include "platform/timers.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class AppDatabase;
class HttpClient;

// One subscription to the product cache's changes: the callback runs once, 300 ms after the
// last change of a burst. Ends with cancel() or when the handle goes.
class CatalogWatch {
public:
    static constexpr std::chrono::milliseconds kDebounce{300};

    CatalogWatch();
    CatalogWatch(CatalogWatch &&) noexcept;
    CatalogWatch &operator=(CatalogWatch &&) noexcept;
    CatalogWatch(const CatalogWatch &) = delete;
    CatalogWatch &operator=(const CatalogWatch &) = delete;
    ~CatalogWatch();

    // Drops the pending call, if any, and the subscription.
    void cancel();
    bool isActive() const;

private:
    friend class CachedProducts;
    struct State;
    explicit CatalogWatch(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

// A change a screen made to a decoded catalogue at once, ahead of the cache write that makes
// it too (a sale's stock, a sync's products). While it lives, the cache's reports of older
// writes do not undo those products: the report of the last write of a product brings the
// stored text. Keep it until that write is done or has failed.
class CatalogAhead {
public:
    CatalogAhead() = default;
    CatalogAhead(CatalogAhead &&other) noexcept;
    CatalogAhead &operator=(CatalogAhead &&other) noexcept;
    CatalogAhead(const CatalogAhead &) = delete;
    CatalogAhead &operator=(const CatalogAhead &) = delete;
    ~CatalogAhead();

    // Ends it now (as its end does).
    void release();

private:
    friend class CachedProducts;
    QPointer<AppDatabase> m_database;
    QString m_storeId;
    QStringList m_ids;
    bool m_whole = false; // a whole-store write of an adopted catalogue
};

// What CachedProducts::find asks for.
struct CatalogFindOptions {
    QString search;
    StockStatusFilter stockStatus = StockStatusFilter::All;
    std::optional<bool> isLooseGood;
    std::optional<bool> hasPromo;
    int page = 1;
    int limit = 50;
};

// The catalogue of the active store ("active_store_id", read at every call) as screens read
// it: from the local product cache first, from the server only when the cache cannot answer,
// and kept current by cursor-based delta sync against "/products/sync".
//
// A light object: all state that matters is process-wide (the decoded catalogue per database
// and store, patched in place with the products each cache edit wrote, read again only after a
// whole-store write; the one refresh in flight). Without a
// database or an active store, reads are empty and writes do nothing.
class CachedProducts {
public:
    static constexpr int kMaxRefreshRuns = 5;
    static constexpr int kMaxPagesPerRun = 50;
    static constexpr int kSearchLimit = 6;

    using FindOptions = CatalogFindOptions;

    // client: nullptr for the shared client (ApiClient::client()).
    explicit CachedProducts(AppDatabase *database, HttpClient *client = nullptr);

    AppDatabase *database() const;

    // A page from the cache when it holds products and either there is no search or the
    // search found something; otherwise the server's page (a server hit for a search while
    // the cache holds products starts a refresh: the cache is behind). When the server
    // fails, the local page is the answer, unless the cache is empty: then the failure is
    // thrown.
    QCoro::Task<CatalogPage> find();
    QCoro::Task<CatalogPage> find(FindOptions options);

    // Merges the server's changes since the stored cursor into the cache. One refresh runs in
    // the process at a time: a call while one runs joins it and has it run once more. True
    // when some run merged a delta; false without a database.
    QCoro::Task<bool> refresh();
    // Starts refresh() without waiting for it.
    void startRefresh();

    QCoro::Task<QList<Product>> allProducts();
    QCoro::Task<std::optional<Product>> byId(QString productId);
    // byId, else the server's product (GET "/products/<id>"), else none.
    QCoro::Task<std::optional<Product>> resolveId(QString productId);
    QCoro::Task<std::optional<Product>> byBarcode(QString code);
    // byBarcode, else the server's product (GET "/products/by-barcode/<code>"), else none.
    QCoro::Task<std::optional<Product>> resolveBarcode(QString code);
    // Up to 6 cached products matching the query; never the server.
    QCoro::Task<QList<Product>> search(QString query);

    // Writes into the cached list of the active store; a failure is reported, not thrown.
    QCoro::Task<void> upsert(Product product);
    QCoro::Task<void> remove(QString productId);
    QCoro::Task<void> patchFields(QHash<QString, OrderedJson> patches);

    // Runs the callback after every write to the product cache while context lives; an
    // invalid connection without a database.
    QMetaObject::Connection onChanges(QObject *context, std::function<void()> callback) const;
    // The callback runs 300 ms after the last cache change of a burst. The timers must outlive
    // the watch.
    [[nodiscard]] CatalogWatch watch(std::function<void()> callback,
                                     TimerFactory &timers = TimerFactory::system()) const;

    // The decoded catalogue of the active store (empty without a database or store). It is
    // the one copy of the process, kept current in place on this thread after every cache
    // edit: read it here, and do not hand it to another thread.
    QCoro::Task<std::shared_ptr<const CatalogPool>> pool();
    // The same for the given store (empty: none), whichever store is active.
    QCoro::Task<std::shared_ptr<const CatalogPool>> pool(QString storeId);

    // Applies the changes to the pool (one pool() gave, or one adopt() made the store's) in
    // place on this thread, before the cache write that makes them (started by the caller;
    // the handle lives until it is done). Without a database only the pool changes.
    [[nodiscard]] static CatalogAhead changeAhead(AppDatabase *database, const QString &storeId,
                                                  const std::shared_ptr<const CatalogPool> &pool,
                                                  const QList<CatalogChange> &changes);
    // Makes the pool the store's one decoded catalogue at once, ahead of the write of the same
    // products as the store's whole list that follows (whose report then keeps it). A load
    // running meanwhile is not kept.
    [[nodiscard]] static CatalogAhead adopt(AppDatabase *database, const QString &storeId,
                                            std::shared_ptr<const CatalogPool> pool);

    // Whether a refresh runs in the process (tests).
    static bool isRefreshing();

private:
    enum class RunResult { Applied, Lost, Unchanged };

    HttpClient &client() const;
    // The product the server answers at the first of the paths that has one, asked in turn
    // under the current store; none when no path does (a look-up that fails has none).
    QCoro::Task<std::optional<Product>> fetchFirst(QStringList paths);
    static QCoro::Task<void> refreshUntilCurrent(QPointer<AppDatabase> database, HttpClient *client,
                                                 Completer<bool> done);
    static QCoro::Task<RunResult> refreshOnce(QPointer<AppDatabase> database, HttpClient &client);

    QPointer<AppDatabase> m_database;
    HttpClient *m_client;
};

} // namespace tillora
