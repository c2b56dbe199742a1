/*
 * Answers product look-ups and searches from a decoded in-memory pool, one per database and store,
 * and turns to the server where the pool has no answer. A pool is loaded on first use: rows come
 * through AppDatabase, are decoded and indexed off the calling thread, and concurrent callers
 * share the one load. Edits reported by the database are applied to the loaded pool in place or
 * drop it, while CatalogAhead counts changes shown in a pool before their write was reported. One
 * refresh for the whole process collects delta pages after the stored cursor and merges them into
 * the database. The registry and the refresh state are plain statics without a lock, so their
 * users have to stay on one thread.
 */
#include "cached_products.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "core/utils/active_store.h"
#include "core/utils/barcode_rules.h"
#include "core/utils/debouncer.h"
#include "domain/malformed_response.h"
#include "platform/completer.h"
#include "platform/error_reporter.h"
#include "platform/worker_thread.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QThreadPool>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <utility>

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression (arguments passed by value, default arguments) twice.

namespace tillora {

namespace {

const QByteArray kStoreHeader = "x-store-id";
const QString kProductsPath = QStringLiteral("/products");
const QString kSyncPath = QStringLiteral("/products/sync");

using PoolPtr = std::shared_ptr<const CatalogPool>;

// The server paths of a look-up, one for each form of the key in turn, under kProductsPath +
// `under`; none at all when a form is "", "." or "..", which name no product.
QStringList lookupPaths(const QString &under, const QStringList &forms)
{
    // With `under` "/by-barcode/" and the form "a/b" the path is "/products/by-barcode/a%2Fb". The
    // order of the forms is kept, because fetchFirst takes the first path that answers with a
    // product.
    QStringList paths;
    try {
        for (const QString &form : forms)
            paths.append(kProductsPath + under + pathSegment(form));
    } catch (const InvalidRequest &) {
        // One refused form drops the paths already collected too; fetchFirst then answers nullopt
        // without sending a request.
        return {};
    }
    return paths;
}

// The active store at the time of the call; an empty id counts as none.
QCoro::Task<std::optional<QString>> currentStore()
{
    QCoro::Task<std::optional<QString>> reading = activeStoreId();
    std::optional<QString> store = co_await std::move(reading);
    if (store && store->isEmpty())
        store.reset();
    co_return store;
}

using CacheWrite = std::function<QCoro::Task<void>(AppDatabase &, const QString &storeId)>;

// One write to the active store's cache: nothing without a database or a store; a failure is
// reported under context and never reaches the caller.
QCoro::Task<void> writeToActiveStore(QPointer<AppDatabase> database, CacheWrite write, QString context)
{
    QCoro::Task<std::optional<QString>> storeRead = currentStore();
    const std::optional<QString> store = co_await std::move(storeRead);
    // Checked after the await: the database can be destroyed while the store id is being read, and
    // the QPointer is then null.
    if (!database || !store)
        co_return;
    try {
        // The callable and the store id both live in this coroutine's frame until the write has
        // ended, so the task may go on using references to them.
        QCoro::Task<void> writing = write(*database, *store);
        co_await std::move(writing);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), context);
    }
}

// One shared instance stands for "no database or no store". Callers of pool() thus get a pool they
// can query without a null check.
const PoolPtr &emptyPool()
{
    static const PoolPtr empty = std::make_shared<const CatalogPool>();
    return empty;
}

// --- the decoded catalogues, per database and store, for the whole process ---

using MutablePool = std::shared_ptr<CatalogPool>;

// The products an edit wrote, decoded as a full read decodes them; a text that does not read
// takes its product out (a full read would skip it), and is reported.
QList<CatalogChange> changesOf(const ProductCacheEdit &edit, const QHash<QString, int> &ahead)
{
    QList<CatalogChange> changes;
    changes.reserve(edit.products.size());
    for (const auto &[id, text] : edit.products) {
        // More than one write ahead of this report: a later one brings the product's text.
        if (ahead.value(id) > 1)
            continue;
        // A change without a product means removal. It stays that way when the edit carries no
        // text for the id, and also when the text cannot be decoded.
        CatalogChange change{id, std::nullopt};
        if (text) {
            QString problem;
            change.product = decodeStoredProduct(*text, &problem);
            if (!change.product)
                ErrorReporter::report(QStringLiteral("a cached product could not be read and was skipped: %1")
                                          .arg(problem),
                                      QStringLiteral("CachedProducts.decodeProducts"));
        }
        changes.append(std::move(change));
    }
    return changes;
}

// Keyed by the database's address, which is compared but not dereferenced through the key. An
// entry appears on the first use of a database and goes when that database is destroyed.
struct PoolRegistry {
    struct Entry {
        // Moves with every product cache write the pools could not follow: a load that began
        // before it is not kept.
        quint64 version = 0;
        // A missing key means "not loaded", which is different from a loaded pool without
        // products. A store has a Completer in `loading` while its load runs, unless an edit or an
        // adopted pool removed it early.
        QHash<QString, MutablePool> pools;
        QHash<QString, Completer<PoolPtr>> loading;
        // Per store: how many writes changed each product ahead in its pool and are still on
        // their way (CatalogAhead), and how many whole-list writes of an adopted pool are.
        QHash<QString, QHash<QString, int>> ahead;
        QHash<QString, int> wholeAhead;
    };

    std::map<const AppDatabase *, Entry> entries;

    // The way to create an entry: it makes the two connections exactly once per database. An entry
    // inserted directly into the map would never hear of edits, and its pools would go stale.
    Entry &entryFor(AppDatabase *database)
    {
        auto found = entries.find(database);
        if (found != entries.end())
            return found->second;
        Entry &entry = entries[database];
        QObject::connect(database, &AppDatabase::productCacheEdited, database,
                         [database](const ProductCacheEdit &edit) {
                             // Looked up again on each signal instead of capturing the Entry
                             // reference, which would dangle once the entry is erased.
                             auto it = registry().entries.find(database);
                             if (it != registry().entries.end())
                                 follow(it->second, edit);
                         });
        // A later AppDatabase may be allocated at the same address; erasing the entry keeps it
        // from inheriting the pools and counts of the old one.
        QObject::connect(database, &QObject::destroyed, [database] { registry().entries.erase(database); });
        return entry;
    }

    // A loaded pool takes the products the edit wrote, in place; anything else is read again
    // next time (waiters of a running load still get its result).
    static void follow(Entry &entry, const ProductCacheEdit &edit)
    {
        // An edit of single products to a loaded pool leaves the version alone, since the pool has
        // followed it. Without a loaded pool even such an edit goes on to the version step below,
        // because a running load may have read its rows before the edit.
        const auto loaded = entry.pools.constFind(edit.storeId);
        if (loaded != entry.pools.constEnd()) {
            if (!edit.whole) {
                (*loaded)->apply(changesOf(edit, entry.ahead.value(edit.storeId)));
                return;
            }
            // The whole list of the adopted pool, written from it: it holds that list already.
            if (entry.wholeAhead.value(edit.storeId) > 0)
                return;
        }
        ++entry.version;
        // An edit without a store id concerns all stores of this database, so all their pools are
        // dropped. Removing a Completer from `loading` does not end that load; it makes the next
        // caller start a fresh one.
        if (edit.storeId.isEmpty()) {
            entry.pools.clear();
            entry.loading.clear();
        } else {
            entry.pools.remove(edit.storeId);
            entry.loading.remove(edit.storeId);
        }
    }

    static PoolRegistry &registry()
    {
        static PoolRegistry shared;
        return shared;
    }
};

// Brings the pool and the decoding problems back from the worker thread together, so that the
// awaiting coroutine does the reporting.
struct BuiltPool {
    MutablePool pool;
    DecodedProducts problems; // its products moved into the pool
};

// --- the process-wide refresh ---

struct RefreshState {
    // Set exactly while a refresh loop runs. Later callers copy it and wait for the same result.
    std::optional<Completer<bool>> inFlight;
    // Asks the running loop for one more run, because the current run may already be past the
    // change the new caller wants to see.
    bool dirty = false;
};

// One state for the process: refreshes asked through different CachedProducts objects join the
// same loop.
RefreshState &refreshState()
{
    static RefreshState state;
    return state;
}

// --- reading answers ---

int truncatedInt(const QJsonValue &value)
{
    // Rounds toward zero and clamps: 3.9 gives 3, -3.9 gives -3, 1e12 gives the largest int, and a
    // missing value or a text gives 0.
    if (!value.isDouble())
        return 0;
    const double number = std::trunc(value.toDouble());
    if (!std::isfinite(number))
        return 0;
    // The limits are tested before the cast, because converting a double outside the range of int
    // is undefined behaviour in C++.
    if (number >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (number <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(number);
}

// One page of GET "/products".
CatalogPage parsePage(const QJsonValue &body)
{
    // The page's own shape is checked strictly, its content loosely: a wrong type for "data" or
    // "totalPages" throws, while list elements that are not objects are skipped. find() handles
    // such a throw like a failed request.
    if (!body.isObject())
        throw MalformedResponseException(QStringLiteral("the product page is not a JSON object"));
    const QJsonObject page = body.toObject();
    CatalogPage result;

    // A missing or null "data" counts as an empty list.
    const QJsonValue data = page.value(QStringLiteral("data"));
    if (data.isArray()) {
        for (const QJsonValue &element : data.toArray()) {
            if (element.isObject())
                result.products.append(Product::fromJson(element.toObject()));
        }
    } else if (!data.isUndefined() && !data.isNull()) {
        throw MalformedResponseException(QStringLiteral("\"data\" of the product page is not a list"));
    }

    result.total = truncatedInt(page.value(QStringLiteral("total")));
    // Without a page count the answer is taken as a single page, whereas a missing "total" reads
    // as 0.
    const QJsonValue totalPages = page.value(QStringLiteral("totalPages"));
    if (totalPages.isDouble())
        result.totalPages = truncatedInt(totalPages);
    else if (totalPages.isUndefined() || totalPages.isNull())
        result.totalPages = 1;
    else
        throw MalformedResponseException(QStringLiteral("\"totalPages\" of the product page is not a number"));

    // A missing or mistyped "meta" becomes an empty object here, so its three counts read as 0
    // instead of failing the page.
    const QJsonObject meta = page.value(QStringLiteral("meta")).toObject();
    result.meta.totalCount = truncatedInt(meta.value(QStringLiteral("totalCount")));
    result.meta.lowStockCount = truncatedInt(meta.value(QStringLiteral("lowStockCount")));
    result.meta.outOfStockCount = truncatedInt(meta.value(QStringLiteral("outOfStockCount")));
    return result;
}

// A product object of a delta page as the cache stores it: the product keys in their written
// order, then any others. (The answer's own order was lost when it was decoded.)
OrderedJson cachedProductJson(const QJsonObject &object)
{
    // The key order comes from a default Product's own JSON and is computed once. Keys the object
    // lacks are left out, not written as null.
    static const QStringList productKeys = Product().toJson().keys();
    OrderedJson out = OrderedJson::object();
    for (const QString &key : productKeys) {
        const auto found = object.constFind(key);
        if (found != object.constEnd())
            out.insert(key, OrderedJson::fromJsonValue(*found));
    }
    // Keys the Product type does not write are kept, so storing a delta loses no data. They follow
    // in QJsonObject's sorted order.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!productKeys.contains(it.key()))
            out.insert(it.key(), OrderedJson::fromJsonValue(it.value()));
    }
    return out;
}

// No cursor object means the page gives no new position, and the run ends with the one it has. A
// cursor object lacking either text throws, which stops the run before its pages are merged.
std::optional<ProductCursor> cursorOf(const QJsonObject &page)
{
    const QJsonValue cursor = page.value(QStringLiteral("cursor"));
    if (!cursor.isObject())
        return std::nullopt;
    const QJsonObject object = cursor.toObject();
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue updatedAt = object.value(QStringLiteral("updatedAt"));
    if (!id.isString() || !updatedAt.isString())
        throw MalformedResponseException(
            QStringLiteral("\"cursor\" of the delta page needs the texts \"id\" and \"updatedAt\""));
    return ProductCursor{id.toString(), updatedAt.toString()};
}

// A missing or null list is empty. Another type throws instead of passing as "no changes", since
// the cursor would then move past changes that were never read.
QJsonArray listOf(const QJsonObject &page, const QString &key)
{
    const QJsonValue value = page.value(key);
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw MalformedResponseException(QStringLiteral("\"%1\" of the delta page is not a list").arg(key));
    return value.toArray();
}

} // namespace

// --- CatalogWatch --------------------------------------------------------------------------------

struct CatalogWatch::State {
    // Lives on the heap behind a unique_ptr, so its address stays the same when the CatalogWatch
    // is moved; the signal handler holds that address as a raw pointer.
    State(TimerFactory &timers, std::function<void()> onSettled)
        : debouncer(CatalogWatch::kDebounce, timers), callback(std::move(onSettled))
    {
    }
    QMetaObject::Connection subscription;
    Debouncer debouncer;
    std::function<void()> callback;
};

CatalogWatch::CatalogWatch() = default;
CatalogWatch::CatalogWatch(std::unique_ptr<State> state) : m_state(std::move(state)) {}
// Moving leaves the source's pointer null, so the source's destructor cancels nothing.
CatalogWatch::CatalogWatch(CatalogWatch &&) noexcept = default;

CatalogWatch &CatalogWatch::operator=(CatalogWatch &&other) noexcept
{
    if (this != &other) {
        // The watch being overwritten has to end first: freeing its State while still connected
        // would leave the signal handler with a dangling pointer.
        cancel();
        m_state = std::move(other.m_state);
    }
    return *this;
}

CatalogWatch::~CatalogWatch()
{
    cancel();
}

void CatalogWatch::cancel()
{
    if (!m_state)
        return;
    // The order matters: disconnecting first keeps a new signal from starting the debouncer again,
    // then the waiting call is dropped, and only then is the State freed that both refer to.
    QObject::disconnect(m_state->subscription);
    m_state->debouncer.cancel();
    m_state.reset();
}

bool CatalogWatch::isActive() const
{
    // False for a default-constructed, moved-from or cancelled watch.
    return m_state && static_cast<bool>(m_state->subscription);
}

// --- writes ahead ---------------------------------------------------------------------------------

CatalogAhead::CatalogAhead(CatalogAhead &&other) noexcept
    : m_database(std::move(other.m_database)), m_storeId(std::move(other.m_storeId)),
      m_ids(std::move(other.m_ids)), m_whole(std::exchange(other.m_whole, false))
{
    // Cleared explicitly so that the source's release() finds no database and does not lower the
    // same counts a second time.
    other.m_database.clear();
    other.m_ids.clear();
}

CatalogAhead &CatalogAhead::operator=(CatalogAhead &&other) noexcept
{
    if (this != &other) {
        // Gives back the counts this object already holds before taking over the other's;
        // otherwise they would never fall.
        release();
        m_database = std::move(other.m_database);
        m_storeId = std::move(other.m_storeId);
        m_ids = std::move(other.m_ids);
        m_whole = std::exchange(other.m_whole, false);
        other.m_database.clear();
        other.m_ids.clear();
    }
    return *this;
}

CatalogAhead::~CatalogAhead()
{
    release();
}

void CatalogAhead::release()
{
    // The pointer is taken and cleared first, which makes a second release() a no-op. The
    // destructor can thus follow an explicit release.
    AppDatabase *const database = m_database.data();
    m_database.clear();
    if (!database)
        return;
    auto &entries = PoolRegistry::registry().entries;
    // Searched with find and not entryFor, so giving counts back never creates an entry. When the
    // entry is gone, its counts went with it.
    const auto it = entries.find(database);
    if (it == entries.end())
        return;
    PoolRegistry::Entry &entry = it->second;
    if (m_whole) {
        // At zero the key is removed; follow() reads a missing key as 0. With two adopted lists on
        // their way the first release leaves 1, and a whole-list edit still keeps the pool.
        if (--entry.wholeAhead[m_storeId] <= 0)
            entry.wholeAhead.remove(m_storeId);
    }
    if (!m_ids.isEmpty()) {
        QHash<QString, int> &counts = entry.ahead[m_storeId];
        // Ids are held once per change, so an id that came twice in the changes was counted twice
        // and is lowered twice here.
        for (const QString &id : std::as_const(m_ids)) {
            const auto count = counts.find(id);
            if (count != counts.end() && --*count <= 0)
                counts.erase(count);
        }
        if (counts.isEmpty())
            entry.ahead.remove(m_storeId);
    }
    m_ids.clear();
    m_whole = false;
}

// Shows the changes in the pool at once and returns the object that keeps them counted. It has to
// stay alive until the database has reported the write; released earlier, the count drops and an
// older report could overwrite a newer change.
CatalogAhead CachedProducts::changeAhead(AppDatabase *database, const QString &storeId,
                                         const std::shared_ptr<const CatalogPool> &pool,
                                         const QList<CatalogChange> &changes)
{
    CatalogAhead ahead;
    if (!pool || changes.isEmpty())
        return ahead;
    // Every pool is made changeable (the registry's, or one a screen built and adopted); only
    // its readers' view of it is read-only.
    std::const_pointer_cast<CatalogPool>(pool)->apply(changes);
    // Without a database there will be no report to match, so the pool is changed but nothing is
    // counted.
    if (!database)
        return ahead;
    QHash<QString, int> &counts = PoolRegistry::registry().entryFor(database).ahead[storeId];
    ahead.m_database = database;
    ahead.m_storeId = storeId;
    ahead.m_ids.reserve(changes.size());
    for (const CatalogChange &change : changes) {
        // Two quick edits of one product give 2: the first report skips the product, and after the
        // first CatalogAhead is released the count is 1, so the second report is applied.
        ++counts[change.id];
        ahead.m_ids.append(change.id);
    }
    return ahead;
}

// Makes the given pool the store's pool before its list has been written. The returned object has
// to live until that whole-list write is reported, or follow() drops the pool and it is read
// again.
CatalogAhead CachedProducts::adopt(AppDatabase *database, const QString &storeId,
                                   std::shared_ptr<const CatalogPool> pool)
{
    CatalogAhead ahead;
    if (!database || storeId.isEmpty() || !pool)
        return ahead;
    PoolRegistry::Entry &entry = PoolRegistry::registry().entryFor(database);
    ++entry.version; // a load running now read the list this replaces
    entry.pools.insert(storeId, std::const_pointer_cast<CatalogPool>(pool));
    // The replaced load still completes for those already waiting on it; without this entry it
    // finds nothing of its own to clear when it ends.
    entry.loading.remove(storeId);
    ++entry.wholeAhead[storeId];
    ahead.m_database = database;
    ahead.m_storeId = storeId;
    ahead.m_whole = true;
    return ahead;
}

// --- CachedProducts ------------------------------------------------------------------------------

CachedProducts::CachedProducts(AppDatabase *database, HttpClient *client) : m_database(database), m_client(client) {}

AppDatabase *CachedProducts::database() const
{
    return m_database;
}

// Without a client handed in, the shared one is looked up on each call.
HttpClient &CachedProducts::client() const
{
    return m_client ? *m_client : ApiClient::client();
}

bool CachedProducts::isRefreshing()
{
    return refreshState().inFlight.has_value();
}

QCoro::Task<std::shared_ptr<const CatalogPool>> CachedProducts::pool()
{
    QCoro::Task<std::optional<QString>> storeRead = currentStore();
    const std::optional<QString> store = co_await std::move(storeRead);
    // No active store becomes an empty id, which the overload answers with the shared empty pool.
    QCoro::Task<PoolPtr> reading = pool(store.value_or(QString()));
    co_return co_await std::move(reading);
}

QCoro::Task<std::shared_ptr<const CatalogPool>> CachedProducts::pool(QString storeId)
{
    // From here on the coroutine works on local copies and its by-value parameter, not on members,
    // so the load does not depend on this object staying alive.
    const QPointer<AppDatabase> database = m_database;
    const std::optional<QString> store = storeId.isEmpty() ? std::nullopt : std::optional<QString>(storeId);
    if (!database || !store)
        co_return emptyPool();

    PoolRegistry::Entry &entry = PoolRegistry::registry().entryFor(database);
    if (const auto cached = entry.pools.constFind(*store); cached != entry.pools.constEnd())
        co_return *cached;
    if (const auto loading = entry.loading.constFind(*store); loading != entry.loading.constEnd()) {
        // Copied out of the table, because an edit or an adopted pool may remove the entry while
        // this caller waits.
        const Completer<PoolPtr> pending = *loading;
        co_return co_await pending;
    }

    Completer<PoolPtr> done;
    // Registered before the first suspension, so a second call for the same store joins this load
    // instead of reading everything again.
    entry.loading.insert(*store, done);
    // Taken before the rows are read. An edit the pools could not follow raises the entry's
    // version meanwhile, and the comparison after the load then fails.
    const quint64 version = entry.version;
    MutablePool loaded;
    bool keep = true;
    try {
        // A large catalogue is decoded on several cores while the database thread reads its
        // rows, then indexed off the UI thread.
        const int threads = QThread::idealThreadCount();
        // Shared by the row callbacks and the worker's task, so it lives until the last of them
        // has let go.
        auto decoder = std::make_shared<ProductStreamDecoder>(threads);
        QCoro::Task<bool> reading = database->readProductRows(
            *store, [decoder](qsizetype rows) { decoder->expect(rows); },
            [decoder](QByteArrayView text) { decoder->add(text); });
        const bool cached = co_await std::move(reading);
        if (cached) {
            QCoro::Task<BuiltPool> building = onWorkerThread<BuiltPool>([decoder, threads] {
                DecodedProducts decoded = decoder->finish();
                // Braces evaluate from left to right: the products are moved into the pool first,
                // then the rest of `decoded` into `problems`. The other order would build an empty
                // pool.
                BuiltPool built{std::make_shared<CatalogPool>(std::move(decoded.products), threads),
                                std::move(decoded)};
                built.pool->setUnreadable(built.problems.skipped);
                return built;
            });
            const BuiltPool built = co_await std::move(building);
            built.problems.report();
            loaded = built.pool;
        } else {
            // An answer of false is not a failure: this empty pool is kept and takes later edits
            // in place, while the one made after an exception is not.
            loaded = std::make_shared<CatalogPool>();
        }
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("CachedProducts.pool"));
        loaded = std::make_shared<CatalogPool>();
        keep = false; // read again next time
    }
    // The entry is looked up again, since the reference from before the awaits dangles if the
    // database was destroyed. In that case the pool still goes to the callers but is not
    // registered.
    auto &entries = PoolRegistry::registry().entries;
    if (const auto it = entries.find(database.data()); database && it != entries.end()) {
        PoolRegistry::Entry &now = it->second;
        // Started at version 3 and now at 4, the result may lack an edit: it goes to those
        // waiting, and the next call reads again.
        if (keep && now.version == version)
            now.pools.insert(*store, loaded);
        // After an edit the table may already hold the Completer of a newer load for this store;
        // sameAs keeps this one from removing it.
        if (const auto mine = now.loading.constFind(*store); mine != now.loading.constEnd() && mine->sameAs(done))
            now.loading.erase(mine);
    }
    // Reached after success and failure alike, or those waiting would never resume. It comes after
    // the tables are updated, so a resumed caller that asks again finds the pool kept there.
    done.complete(loaded);
    co_return loaded;
}

QCoro::Task<CatalogPage> CachedProducts::find()
{
    return find(FindOptions{});
}

QCoro::Task<CatalogPage> CachedProducts::find(FindOptions options)
{
    // A client handed in (not the shared one, which lives until exit) may be gone by the time the
    // pool is read on the worker thread: the search then fails as if offline, and never reaches it.
    HttpClient *const handedIn = m_client;
    const QPointer<HttpClient> handedInAlive(m_client);
    const PoolPtr local = co_await pool();
    const CatalogFilter filter{options.stockStatus, options.isLooseGood, options.hasPromo, options.page};
    const CatalogPage localPage = local->query(options.limit, options.search, filter);
    const QString search = options.search.trimmed();
    const bool hasSearch = !search.isEmpty();
    // The pool's answer stands unless the pool is empty or a text search found nothing in it. A
    // filter without search text that matches no product is therefore a final, empty answer.
    if (!local->isEmpty() && (!hasSearch || localPage.total > 0))
        co_return localPage;

    try {
        QueryParams query;
        if (hasSearch)
            query.append({QStringLiteral("search"), search});
        // Filters that are not set are left out of the query instead of being sent with a neutral
        // value.
        if (options.stockStatus != StockStatusFilter::All)
            query.append({QStringLiteral("stockStatus"), stockStatusName(options.stockStatus)});
        // The server reads the flag's value; false asks for the products without it.
        if (options.isLooseGood)
            query.append({QStringLiteral("isLooseGood"), *options.isLooseGood ? "true" : "false"});
        if (options.hasPromo)
            query.append({QStringLiteral("hasPromo"), *options.hasPromo ? "true" : "false"});
        query.append({QStringLiteral("page"), QString::number(options.page)});
        query.append({QStringLiteral("limit"), QString::number(options.limit)});
        // Thrown inside the try so that it takes the path of a failed request: reported, then the
        // local page or a rethrow.
        if (handedIn && !handedInAlive)
            throw std::runtime_error("the catalogue's connection was closed");
        HttpClient &http = handedIn ? *handedIn : ApiClient::client();
        QCoro::Task<ApiResponse> request = http.get(kProductsPath, query, RequestOptions());
        const ApiResponse response = co_await std::move(request);
        CatalogPage page = parsePage(response.data);
        if (hasSearch && !local->isEmpty() && page.total > 0)
            startRefresh(); // the server knows products the cache lacks
        co_return page;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("CachedProducts.find"));
        // With an empty pool the error has to reach the caller, since an empty page would read as
        // "no such products". Otherwise the local page is returned, which at this point holds a
        // text search without hits.
        if (local->isEmpty())
            throw;
    }
    co_return localPage;
}

QCoro::Task<QList<Product>> CachedProducts::allProducts()
{
    const PoolPtr local = co_await pool();
    co_return local->products();
}

QCoro::Task<std::optional<Product>> CachedProducts::byId(QString productId)
{
    const PoolPtr local = co_await pool();
    co_return local->byId(productId);
}

QCoro::Task<std::optional<Product>> CachedProducts::byBarcode(QString code)
{
    const PoolPtr local = co_await pool();
    co_return local->byBarcode(code);
}

QCoro::Task<QList<Product>> CachedProducts::search(QString query)
{
    const PoolPtr local = co_await pool();
    // Asks the pool alone, without filters and for at most kSearchLimit products; unlike find() it
    // never falls back to the server.
    co_return local->query(kSearchLimit, query).products;
}

QCoro::Task<std::optional<Product>> CachedProducts::resolveId(QString productId)
{
    QCoro::Task<std::optional<Product>> local = byId(productId);
    if (std::optional<Product> cached = co_await std::move(local))
        co_return cached;
    // An id that cannot be a path segment, such as "" or "..", gives no paths and ends as "not
    // found" without a request.
    QCoro::Task<std::optional<Product>> server = fetchFirst(lookupPaths(QStringLiteral("/"), {productId}));
    co_return co_await std::move(server);
}

QCoro::Task<std::optional<Product>> CachedProducts::resolveBarcode(QString code)
{
    QCoro::Task<std::optional<Product>> local = byBarcode(code);
    if (std::optional<Product> cached = co_await std::move(local))
        co_return cached;
    // The code as given is asked first; the stored form is a second try for when that one brings
    // no product.
    QStringList forms{code};
    // The scan of a 12-digit code's sticker carries the check digit the sticker added.
    if (const std::optional<QString> stored = storedFormOfScan(code))
        forms.append(*stored);
    QCoro::Task<std::optional<Product>> server = fetchFirst(lookupPaths(QStringLiteral("/by-barcode/"), forms));
    co_return co_await std::move(server);
}

QCoro::Task<std::optional<Product>> CachedProducts::fetchFirst(QStringList paths)
{
    if (paths.isEmpty())
        co_return std::nullopt;
    QCoro::Task<std::optional<QString>> storeRead = currentStore();
    // Read once before the loop, so all forms of a key are looked up in the same store even when
    // the user switches in between.
    const std::optional<QString> store = co_await std::move(storeRead);
    for (const QString &path : std::as_const(paths)) {
        // The try sits inside the loop, so a failed request for one form still lets the next form
        // be asked.
        try {
            RequestOptions options;
            if (store)
                options.headers.set(kStoreHeader, store->toUtf8());
            // client() reads a member after a suspension, so this object has to outlive the
            // look-up. The options are built anew for each path because they are moved into the
            // call.
            QCoro::Task<ApiResponse> request = client().get(path, QueryParams(), std::move(options));
            const ApiResponse response = co_await std::move(request);
            if (!response.data.isObject())
                continue;
            const QJsonObject object = response.data.toObject();
            const QJsonValue id = object.value(QStringLiteral("id"));
            // An object without an id is not taken for a product, and the next path is tried.
            if (id.isUndefined() || id.isNull())
                continue;
            startRefresh(); // the cache is behind the server
            co_return Product::fromJson(object);
        } catch (...) {
            // A look-up that fails is a product not found: nothing to report.
        }
    }
    co_return std::nullopt;
}

QCoro::Task<void> CachedProducts::upsert(Product product)
{
    // The JSON is made before the write starts and travels inside the callable. The pool is not
    // touched here; it follows through the registry's connection when the database reports the
    // edit.
    QCoro::Task<void> writing = writeToActiveStore(
        m_database,
        [json = product.toJson()](AppDatabase &db, const QString &store) { return db.patchProductCache(store, json); },
        QStringLiteral("CachedProducts.upsert"));
    // Finishes normally without an active store and after a failed write as well, so its end does
    // not prove that the product was stored.
    co_await std::move(writing);
}

QCoro::Task<void> CachedProducts::remove(QString productId)
{
    // The id is captured by value, because the callable runs after the store id has been awaited.
    // Failures are reported as in upsert().
    QCoro::Task<void> writing = writeToActiveStore(
        m_database,
        [productId](AppDatabase &db, const QString &store) { return db.removeFromProductCache(store, productId); },
        QStringLiteral("CachedProducts.remove"));
    co_await std::move(writing);
}

QCoro::Task<void> CachedProducts::patchFields(QHash<QString, OrderedJson> patches)
{
    QCoro::Task<void> writing = writeToActiveStore(
        m_database,
        [patches](AppDatabase &db, const QString &store) { return db.patchProductFields(store, patches); },
        QStringLiteral("CachedProducts.patchFields"));
    co_await std::move(writing);
}

QMetaObject::Connection CachedProducts::onChanges(QObject *context, std::function<void()> callback) const
{
    // A default connection, which tests as false, tells the caller that nothing was connected.
    if (!m_database || !context || !callback)
        return {};
    // Calls back for each signal without debouncing, unlike watch(). The connection ends with the
    // context object or the database, whichever goes first.
    return QObject::connect(m_database.data(), &AppDatabase::productCacheChanged, context, std::move(callback));
}

CatalogWatch CachedProducts::watch(std::function<void()> callback, TimerFactory &timers) const
{
    // The empty watch returned here is inactive, and cancelling or destroying it does nothing.
    if (!m_database || !callback)
        return {};
    auto state = std::make_unique<CatalogWatch::State>(timers, std::move(callback));
    CatalogWatch::State *raw = state.get();
    // The state lives until the watch is cancelled, which also ends this connection.
    state->subscription =
        QObject::connect(m_database.data(), &AppDatabase::productCacheChanged, m_database.data(), [raw] {
            // Signals pass through the debouncer, so a burst of cache changes does not call back
            // once for each of them.
            raw->debouncer.run([raw] {
                // Calling the stored function directly would destroy it while it runs if it
                // cancels the watch, as cancel() frees the State that holds it.
                const std::function<void()> callback = raw->callback; // it may cancel the watch
                callback();
            });
        });
    return CatalogWatch(std::move(state));
}

// --- refresh -------------------------------------------------------------------------------------

void CachedProducts::startRefresh()
{
    // The outcome is not needed by those who start a refresh this way; refreshOnce reports its own
    // failures.
    QCoro::Task<bool> running = refresh();
    Q_UNUSED(running) // runs on by itself
}

QCoro::Task<bool> CachedProducts::refresh()
{
    if (!m_database)
        co_return false;
    RefreshState &state = refreshState();
    // Joins the running loop instead of starting another, and waits for all its runs, including
    // the one asked for here. The answer is true when at least one of them merged something.
    if (state.inFlight) {
        state.dirty = true;
        const Completer<bool> joined = *state.inFlight;
        co_return co_await joined;
    }
    const Completer<bool> result;
    // Set before the loop starts: the loop may finish within the call and reset it, and setting it
    // afterwards would leave a finished refresh marked as running.
    state.inFlight = result;
    QCoro::Task<void> loop = refreshUntilCurrent(m_database, m_client, result);
    Q_UNUSED(loop) // runs on by itself; it may even be done already
    co_return co_await result;
}

QCoro::Task<void> CachedProducts::refreshUntilCurrent(QPointer<AppDatabase> database, HttpClient *client,
                                                      Completer<bool> done)
{
    RefreshState &state = refreshState();
    HttpClient &http = client ? *client : ApiClient::client();
    bool merged = false;
    int runs = 0;
    // Repeats after a lost merge or when another caller joined during the run, up to
    // kMaxRefreshRuns, so steady requests cannot keep it going forever.
    do {
        // Cleared before the run and not after it, so a request that arrives while the run is
        // awaited survives to the loop's condition.
        state.dirty = false;
        QCoro::Task<RunResult> run = refreshOnce(database, http);
        const RunResult result = co_await std::move(run);
        ++runs;
        // Stays true once set: a run that applied changes followed by one that found nothing new
        // still answers true.
        if (result == RunResult::Applied)
            merged = true;
        else if (result == RunResult::Lost)
            state.dirty = true;
    } while (state.dirty && runs < kMaxRefreshRuns);
    // A request left over when the limit of runs is reached is dropped, so it does not leak into
    // the next loop.
    state.dirty = false;
    // Reset before completing, so a resumed caller that asks for a refresh starts a new loop
    // instead of joining this finished one.
    if (state.inFlight && state.inFlight->sameAs(done))
        state.inFlight.reset();
    done.complete(merged);
}

// Collects the pages of one run in memory and merges them in a single call at the end, together
// with the cursor they lead to.
QCoro::Task<CachedProducts::RunResult> CachedProducts::refreshOnce(QPointer<AppDatabase> database, HttpClient &client)
{
    // As in find(): a client handed in may go while the database is read; the run then changes nothing.
    const QPointer<HttpClient> clientAlive(&client);
    try {
        QCoro::Task<std::optional<QString>> storeRead = currentStore();
        const std::optional<QString> store = co_await std::move(storeRead);
        if (!database || !store)
            co_return RunResult::Unchanged;
        QCoro::Task<std::optional<ProductCursor>> reading = database->loadProductCursor(*store);
        // The starting cursor is kept unchanged through the run and handed to the merge beside the
        // final one.
        const std::optional<ProductCursor> start = co_await std::move(reading);

        std::optional<ProductCursor> current = start;
        QList<OrderedJson> changed;
        QStringList deleted;
        // A run that reaches the page limit still merges what it has with the cursor reached, and
        // the next refresh goes on from there.
        for (int page = 0; page < kMaxPagesPerRun; ++page) {
            QueryParams query;
            // Without a stored cursor the first page is asked for without a position.
            if (current) {
                query.append({QStringLiteral("cursorUpdatedAt"), current->updatedAt});
                query.append({QStringLiteral("cursorId"), current->id});
            }
            RequestOptions options;
            options.extra.noCache = true;
            // Every page is the run's store, even when the user switches store meanwhile.
            options.headers.set(kStoreHeader, store->toUtf8());
            if (!clientAlive)
                co_return RunResult::Unchanged;
            QCoro::Task<ApiResponse> request = client.get(kSyncPath, query, std::move(options));
            const ApiResponse response = co_await std::move(request);
            const QJsonObject body = response.data.toObject(); // not an object: an empty one

            for (const QJsonValue &element : listOf(body, QStringLiteral("changed"))) {
                if (element.isObject())
                    changed.append(cachedProductJson(element.toObject()));
            }
            for (const QJsonValue &element : listOf(body, QStringLiteral("deletedIds"))) {
                if (element.isString())
                    deleted.append(element.toString());
            }
            // Kept before `current` moves on, to compare the answered cursor with the one that was
            // asked for.
            const std::optional<ProductCursor> requested = current;
            const std::optional<ProductCursor> next = cursorOf(body);
            if (next)
                current = next;
            // Goes on only when the cursor moved. If a page asked with cursor A answers "hasMore":
            // true and cursor A again, the loop stops instead of fetching the same page until the
            // limit.
            const bool more = body.value(QStringLiteral("hasMore")).toBool(false) && next && next != requested;
            if (!more)
                break;
        }

        // A cursor that moved without changes or deletions is still merged, so the next run does
        // not ask for the same stretch again.
        if (changed.isEmpty() && deleted.isEmpty() && current == start)
            co_return RunResult::Unchanged;
        // The database may have been destroyed during the requests; the collected pages are then
        // dropped.
        if (!database)
            co_return RunResult::Unchanged;
        QCoro::Task<bool> merging = database->applyProductDelta(*store, changed, deleted, start, current);
        const bool applied = co_await std::move(merging);
        // A refused merge is Lost, which makes the loop run again and read the stored cursor
        // afresh instead of reusing these pages.
        co_return applied ? RunResult::Applied : RunResult::Lost;
    } catch (...) {
        // When a page fails, the pages collected before it are discarded and the stored cursor has
        // not moved, so the next run asks for them again. The failure counts as Unchanged and
        // causes no immediate repeat.
        ErrorReporter::report(std::current_exception(), QStringLiteral("CachedProducts.refresh"));
    }
    co_return RunResult::Unchanged;
}

} // namespace tillora
