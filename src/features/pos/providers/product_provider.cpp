#include "product_provider.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_events.h"
#include "core/offline/catalog_pool.h"
#include "core/offline/ring_gate.h"
#include "core/services/follow_language.h"
#include "core/utils/active_store.h"
#include "domain/clock.h"
#include "domain/gadget_values.h"
#include "domain/malformed_response.h"
#include "features/pos/data/product_scores.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"
#include "platform/worker_thread.h"

#include <QThread>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

namespace tillora {

const QString ProductProvider::kActiveStoreKey = QStringLiteral("active_store_id");

namespace {

// How many of the products are loose goods.
int countLoose(const QList<Product> &products)
{
    int count = 0;
    for (const Product &product : products)
        count += product.isLooseGood ? 1 : 0;
    return count;
}

// The products at the given catalogue positions, in that order. A search that matches every
// product (one common letter; its positions ascend) shares the catalogue instead of copying it.
QList<Product> gatherProducts(const QList<Product> &all, const QList<qsizetype> &positions, bool ascending)
{
    if (ascending && positions.size() == all.size())
        return all;
    QList<Product> out;
    out.reserve(positions.size());
    for (const qsizetype i : positions)
        out.append(all.at(i));
    return out;
}

} // namespace

QCoro::Task<void> ProductSyncRun::wait() const
{
    const std::exception_ptr failure = co_await m_done;
    if (failure)
        std::rethrow_exception(failure);
}

namespace {

// The catalogue being rebuilt by one sync: a known id keeps its place, a new id goes to the
// end, a deleted id leaves a hole that products() skips.
class WorkingCatalog {
public:
    void put(Product product)
    {
        const auto it = m_slots.constFind(product.id);
        if (it != m_slots.constEnd()) {
            m_items[static_cast<size_t>(it.value())] = std::move(product);
            return;
        }
        m_slots.insert(product.id, static_cast<int>(m_items.size()));
        m_items.emplace_back(std::move(product));
    }
    void remove(const QString &id)
    {
        const auto it = m_slots.find(id);
        if (it == m_slots.end())
            return;
        m_items[static_cast<size_t>(it.value())].reset();
        m_slots.erase(it);
    }
    QList<Product> products() const
    {
        QList<Product> out;
        out.reserve(m_slots.size());
        for (const std::optional<Product> &item : m_items)
            if (item)
                out.append(*item);
        return out;
    }

private:
    std::vector<std::optional<Product>> m_items;
    QHash<QString, int> m_slots;
};

} // namespace

ProductProvider::ProductProvider(AppDatabase *database, QObject *parent)
    : ProductProvider(database, ApiClient::client(), Preferences::shared(), TimerFactory::system(), parent)
{
}

ProductProvider::ProductProvider(AppDatabase *database, HttpClient &client, Preferences &preferences,
                                 TimerFactory &timers, QObject *parent)
    : QObject(parent), m_database(database), m_api(client), m_preferences(preferences),
      m_pool(std::make_shared<CatalogPool>()), m_searchDelay(kSearchDelay, timers), m_client(client), m_timers(timers)
{
    // A failure's text is written when read: a shown one is read again, in the new language, after a switch.
    followLanguage(this, [this] {
        if (!m_error.isEmpty())
            emit changed();
    });
    // Another screen's cache write (or the report of this screen's own) changed the shared
    // catalogue in place: the grid follows what it changed.
    if (database)
        connect(database, &AppDatabase::productCacheChanged, this, [this] {
            if (catchUp())
                notify();
        });
    applyLocalFilter();
    fetchProducts();
}

ProductProvider::~ProductProvider()
{
    m_disposed = true;
    if (m_live)
        m_live->stop();
}

// ---- sync

ProductSyncRun ProductProvider::fetchProducts(bool silent)
{
    if (m_running) {
        m_again = true;
        return *m_running;
    }
    ProductSyncRun run;
    m_running = run;
    runSyncs(run, silent);
    return run;
}

QCoro::Task<void> ProductProvider::runSyncs(ProductSyncRun run, bool silent)
{
    QPointer<ProductProvider> self(this);
    std::exception_ptr failure;
    try {
        bool runSilent = silent;
        while (true) {
            m_again = false;
            QCoro::Task<void> once = syncOnce(runSilent);
            co_await std::move(once);
            if (!self || !m_again || m_disposed)
                break;
            runSilent = true;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        m_running.reset();
    run.finish(failure);
}

QCoro::Task<void> ProductProvider::syncOnce(bool silent)
{
    QPointer<ProductProvider> self(this);
    const int generation = m_generation;
    if (!silent) {
        m_loading = true;
        m_error.clear();
        notify();
    }

    QCoro::Task<std::optional<QString>> readStore = readActiveStore();
    const std::optional<QString> storeId = co_await std::move(readStore);
    if (!self)
        co_return;
    if (!m_scoresLoaded || m_scoresStore != storeId) {
        m_scores = ProductScores::read(storeId, m_preferences);
        ++m_scoresVersion;
        m_scoresStore = storeId;
        m_scoresLoaded = true;
    }

    if (m_pool->isEmpty() && storeId) {
        QCoro::Task<std::optional<CachedCatalog>> load = loadCached(*storeId);
        std::optional<CachedCatalog> cached = co_await std::move(load);
        if (!self)
            co_return;
        // A store switch during the read: these products belong to the old store.
        if (cached && !cached->pool->isEmpty() && generation == m_generation) {
            setPool(std::move(cached->pool), cached->looseCount, cached->revision);
            m_cursor = cached->cursor;
            m_loading = false;
            // Scores read again meanwhile (a store switch) rank anew.
            const bool ranked = cached->rankedWith == m_scores;
            if (ranked)
                applyLocalFilter(std::move(cached->browse), cached->holdsThroughMs);
            else
                applyLocalFilter();
            catchUp(); // what changed in the pool while the order was ranked
            notify();
        }
    }
    notify();

    std::optional<ProductSyncCursor> cursor = m_cursor;
    const std::optional<ProductSyncCursor> start = m_cursor;
    // What the run changed, as the cache stores it: merged into the stored rows when the run
    // went on from a cursor, so a sale's change costs its own products.
    QList<OrderedJson> changedJson;
    QStringList deletedIds;
    // The pages' changes in order (a product, or the id of one deleted); laid over the
    // catalogue only when the run changed something, so a run that brings nothing new never
    // copies it.
    struct Change {
        std::optional<Product> product;
        QString deletedId;
    };
    std::vector<Change> changes;
    bool changed = !cursor;

    try {
        for (int page = 1; page <= kMaxSyncPages; ++page) {
            const std::optional<ProductSyncCursor> sent = cursor;
            QCoro::Task<ProductSyncPage> fetch = m_api.syncProductsPage(sent);
            const ProductSyncPage answer = co_await std::move(fetch);
            if (!self)
                co_return;
            for (const QJsonObject &object : answer.changed) {
                Product product = Product::fromJson(object);
                if (start)
                    changedJson.append(product.toJson());
                changes.push_back(Change{std::move(product), QString()});
            }
            for (const QString &id : answer.deletedIds)
                changes.push_back(Change{std::nullopt, id});
            deletedIds += answer.deletedIds;
            if (!answer.changed.isEmpty() || !answer.deletedIds.isEmpty())
                changed = true;
            cursor = answer.cursor;
            if (!answer.hasMore || !answer.cursor)
                break;
            // The server did not move on: asking again would give the same page.
            if (sent && *answer.cursor == *sent)
                break;
        }
    } catch (const std::exception &failure) {
        if (!self)
            co_return;
        ErrorReporter::report(failure, QStringLiteral("ProductProvider.sync"));
        // An old store's failure says nothing about the store now shown.
        if (m_pool->isEmpty() && generation == m_generation)
            m_error = ShownText::failure(std::current_exception(), QStringLiteral("common.error"));
        m_loading = false;
        notify();
        co_return;
    }

    if (generation != m_generation) {
        m_loading = false;
        notify();
        co_return;
    }

    m_cursor = cursor;
    m_error.clear();
    if (changed && start) {
        // Laid over the catalogue as it stands now, in place, so stock moved by a sale meanwhile
        // stays; the cache follows with the same changes.
        QList<CatalogChange> poolChanges;
        poolChanges.reserve(qsizetype(changes.size()));
        for (Change &change : changes) {
            if (change.product) {
                QString id = change.product->id;
                poolChanges.append(CatalogChange{std::move(id), std::move(change.product)});
            } else {
                poolChanges.append(CatalogChange{change.deletedId, std::nullopt});
            }
        }
        CatalogAhead ahead = CachedProducts::changeAhead(storeId ? m_database.data() : nullptr,
                                                         storeId.value_or(QString()), m_pool, poolChanges);
        catchUp();
        if (storeId)
            saveDelta(*storeId, std::move(changedJson), std::move(deletedIds), *start, std::move(ahead));
    } else if (changed) {
        // The server's whole list, in its order: a catalogue of its own, indexed off the UI
        // thread, which becomes the store's one.
        WorkingCatalog working;
        for (Change &change : changes) {
            if (change.product)
                working.put(std::move(*change.product));
            else
                working.remove(change.deletedId);
        }
        struct Built {
            std::shared_ptr<const CatalogPool> pool;
            int looseCount = 0;
        };
        QCoro::Task<Built> building = onWorkerThread<Built>([products = working.products()]() mutable {
            const int loose = countLoose(products);
            return Built{std::make_shared<CatalogPool>(std::move(products), QThread::idealThreadCount()), loose};
        });
        Built built = co_await std::move(building);
        if (!self)
            co_return;
        if (generation != m_generation) {
            m_loading = false;
            notify();
            co_return;
        }
        setPool(std::move(built.pool), built.looseCount, 0);
        applyLocalFilter();
        if (storeId)
            saveCache(*storeId);
    }
    m_loading = false;
    notify();
}

QCoro::Task<std::optional<ProductProvider::CachedCatalog>> ProductProvider::loadCached(QString storeId)
{
    if (!m_database)
        co_return std::nullopt;
    try {
        // The store's one decoded catalogue, shared with every other reader of the cache:
        // never decoded a second time.
        CachedProducts catalog(m_database, &m_client);
        QCoro::Task<std::shared_ptr<const CatalogPool>> reading = catalog.pool(storeId);
        const std::shared_ptr<const CatalogPool> pool = co_await std::move(reading);
        if (pool->isEmpty())
            co_return std::nullopt;
        // A catalogue that does not read whole counts as no cache, so the full sync that
        // follows restores every product (keeping its cursor would lose the unreadable ones).
        if (pool->unreadable() > 0)
            throw MalformedResponseException(QStringLiteral("%1 cached product(s) do not read").arg(pool->unreadable()));
        QCoro::Task<std::optional<ProductCursor>> readCursor = m_database->loadProductCursor(storeId);
        const std::optional<ProductCursor> cursor = co_await std::move(readCursor);
        // The first page shows on the pool itself; only the browse order is ranked first, off
        // the UI thread (on a copy of the list's handle: a change of the pool meanwhile copies
        // it rather than change it under the ranking).
        const quint64 revision = pool->revision();
        QCoro::Task<CachedCatalog> ranking =
            onWorkerThread<CachedCatalog>([products = pool->products(), scores = m_scores, revision] {
                CachedCatalog cached;
                cached.revision = revision;
                cached.looseCount = countLoose(products);
                cached.browse = rankBrowsePositions(products, scores, cached.holdsThroughMs);
                cached.rankedWith = scores;
                return cached;
            });
        CachedCatalog cached = co_await std::move(ranking);
        cached.pool = pool;
        cached.cursor = cursor;
        co_return cached;
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("ProductProvider.loadCached"));
    }
    co_return std::nullopt;
}

void ProductProvider::saveCache(const QString &storeId)
{
    if (!m_database)
        return;
    QList<OrderedJson> rows;
    rows.reserve(m_pool->size());
    for (const Product &product : m_pool->products())
        rows.append(product.toJson());
    // The catalogue shown is the store's one from now on; the write of its list keeps it.
    CatalogAhead adopted = CachedProducts::adopt(m_database, storeId, m_pool);
    [](QPointer<AppDatabase> database, QString storeId, QList<OrderedJson> rows,
       std::optional<ProductSyncCursor> cursor, CatalogAhead adopted) -> QCoro::Task<void> {
        try {
            if (database) {
                QCoro::Task<void> save = database->saveProductCache(storeId, rows, cursor);
                co_await std::move(save);
            }
        } catch (const std::exception &error) {
            ErrorReporter::report(error, QStringLiteral("ProductProvider.saveCache"));
        }
        adopted.release();
    }(m_database, storeId, std::move(rows), m_cursor, std::move(adopted));
}

void ProductProvider::saveDelta(const QString &storeId, QList<OrderedJson> changed, QStringList deletedIds,
                                const ProductSyncCursor &from, CatalogAhead ahead)
{
    if (!m_database)
        return;
    // When the stored cursor moved meanwhile (another reader merged first), the whole list
    // shown here is saved instead, as it always was.
    QPointer<ProductProvider> self(this);
    [](QPointer<ProductProvider> self, QPointer<AppDatabase> database, QString storeId, QList<OrderedJson> changed,
       QStringList deletedIds, ProductSyncCursor from, std::optional<ProductSyncCursor> to, int generation,
       CatalogAhead ahead) -> QCoro::Task<void> {
        try {
            if (!database)
                co_return;
            QCoro::Task<bool> merge = database->applyProductDelta(storeId, changed, deletedIds, from, to);
            const bool merged = co_await std::move(merge);
            ahead.release();
            if (!merged && self && self->m_generation == generation && self->m_cursor == to)
                self->saveCache(storeId);
        } catch (const std::exception &error) {
            ErrorReporter::report(error, QStringLiteral("ProductProvider.saveCache"));
        }
    }(self, m_database, storeId, std::move(changed), std::move(deletedIds), from, m_cursor, m_generation,
      std::move(ahead));
}

void ProductProvider::patchCache(const StockDelta &delta, CatalogAhead ahead)
{
    if (!m_database)
        return;
    [](QPointer<AppDatabase> database, StockDelta delta, CatalogAhead ahead) -> QCoro::Task<void> {
        try {
            if (database) {
                QCoro::Task<void> patch = database->patchProductStock(delta.storeId, delta.changes);
                co_await std::move(patch);
            }
        } catch (const std::exception &error) {
            ErrorReporter::report(error, QStringLiteral("ProductProvider.patchCache"));
        }
        ahead.release();
    }(m_database, delta, std::move(ahead));
}

ProductSyncRun ProductProvider::reloadForStoreSwitch()
{
    ++m_generation;
    setPool(std::make_shared<CatalogPool>(), 0, 0);
    m_serverResults.clear();
    m_cursor.reset();
    applyLocalFilter();
    return fetchProducts();
}

// ---- local filter and search

void ProductProvider::setPool(std::shared_ptr<const CatalogPool> pool, int looseCount, quint64 revision)
{
    m_pool = std::move(pool);
    m_poolRevision = revision;
    m_looseCount = looseCount;
}

bool ProductProvider::catchUp()
{
    if (m_pool->revision() == m_poolRevision)
        return false;
    const std::optional<QList<qsizetype>> inPlace = m_pool->changedInPlaceSince(m_poolRevision);
    m_poolRevision = m_pool->revision();
    if (!inPlace) {
        m_looseCount = countLoose(m_pool->products());
        applyLocalFilter();
        return true;
    }
    // A stock or price change moves nothing the grid orders or filters by: each changed
    // product is replaced where it stands in what has been handed out of it.
    if (m_matchesPending)
        return true;
    const QList<Product> &all = m_pool->products();
    for (const qsizetype i : *inPlace) {
        if (m_resultIsPool) {
            m_localResult.clear(); // gathered again on the next read, sharing the pool's list again
            m_matchesPending = true;
            break;
        }
        if (const qsizetype shown = shownIndexOf(i); shown >= 0 && i < all.size())
            m_localResult[shown] = all.at(i);
    }
    return true;
}

qsizetype ProductProvider::shownIndexOf(qsizetype position) const
{
    if (!m_searchQuery.isEmpty()) {
        // The matches of a search ascend.
        const auto it = std::lower_bound(m_matches.cbegin(), m_matches.cend(), position);
        return it != m_matches.cend() && *it == position ? it - m_matches.cbegin() : -1;
    }
    return m_matches.indexOf(position); // the browse list: at most a hundred
}

void ProductProvider::applyLocalFilter()
{
    applyLocalFilter(std::nullopt, 0);
}

void ProductProvider::applyLocalFilter(std::optional<QList<qsizetype>> ranked, qint64 holdsThroughMs)
{
    m_matches.clear();
    m_localResult.clear();
    m_matchesPending = true;
    const QList<Product> &all = m_pool->products();
    const qsizetype count = all.size();
    if (m_searchQuery.isEmpty()) {
        m_baseCount = static_cast<int>(m_looseOnly ? m_looseCount : count);
        if (ranked && !m_looseOnly)
            keepBrowseOrder(std::move(*ranked), holdsThroughMs);
        m_matches = browseOrder();
    } else {
        // The barcode is compared as stored; name and SKU without regard to case.
        m_matches = m_pool->matchesAsTyped(m_searchQuery.toLower());
        if (m_looseOnly) {
            m_matches.removeIf([&all](qsizetype i) { return !all.at(i).isLooseGood; });
            m_baseCount = m_looseCount;
        } else {
            m_baseCount = static_cast<int>(count);
        }
    }
}

void ProductProvider::keepBrowseOrder(QList<qsizetype> positions, qint64 holdsThroughMs)
{
    m_browse.pool = m_pool;
    m_browse.revision = m_poolRevision; // what the ranking read, or older
    m_browse.scores = m_scoresVersion;
    m_browse.looseOnly = m_looseOnly;
    m_browse.rankedAtMs = Clock::shared().now().toMSecsSinceEpoch();
    m_browse.holdsThroughMs = holdsThroughMs;
    m_browse.positions = std::move(positions);
}

QList<qsizetype> ProductProvider::browseOrder()
{
    // Kept from the last ranking while nothing it ranks by has changed: the same catalogue with
    // at most stock or price changes since, the same scores, and no product past its days as
    // new. Clearing the search field then costs nothing per product.
    const qint64 now = Clock::shared().now().toMSecsSinceEpoch();
    if (m_browse.pool.lock() == m_pool && m_browse.scores == m_scoresVersion && m_browse.looseOnly == m_looseOnly &&
        now >= m_browse.rankedAtMs && now <= m_browse.holdsThroughMs &&
        m_pool->changedInPlaceSince(m_browse.revision)) {
        m_browse.revision = m_pool->revision();
        return m_browse.positions;
    }
    m_browse.positions.clear();
    const QList<Product> &all = m_pool->products();
    qint64 holdsThrough = 0;
    if (!m_looseOnly) {
        keepBrowseOrder(rankBrowsePositions(all, m_scores, holdsThrough), holdsThrough);
        return m_browse.positions;
    }
    QList<Product> base;
    QList<qsizetype> positions;
    base.reserve(m_looseCount);
    positions.reserve(m_looseCount);
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).isLooseGood) {
            base.append(all.at(i));
            positions.append(i);
        }
    }
    QList<qsizetype> order;
    for (const qsizetype ranked : rankBrowsePositions(base, m_scores, holdsThrough))
        order.append(positions.at(ranked));
    keepBrowseOrder(std::move(order), holdsThrough);
    return m_browse.positions;
}

const QList<Product> &ProductProvider::localResult() const
{
    if (m_matchesPending) {
        const QList<Product> &all = m_pool->products();
        // A search that matches every product (one common letter; its positions ascend) shares
        // the catalogue instead of copying it.
        m_resultIsPool = !m_searchQuery.isEmpty() && m_matches.size() == all.size();
        m_localResult = gatherProducts(all, m_matches, m_resultIsPool);
        m_matchesPending = false;
    }
    return m_localResult;
}

int ProductProvider::productCount() const
{
    if (shouldSearchServer() && !m_serverResults.isEmpty())
        return static_cast<int>(m_serverResults.size());
    return static_cast<int>(m_matches.size());
}

qsizetype ProductProvider::localCount() const
{
    return m_matches.size();
}

bool ProductProvider::shouldSearchServer() const
{
    return m_searchQuery.size() >= kMinServerQuery && localCount() == 0;
}

void ProductProvider::setSearchQuery(const QString &text)
{
    if (text == m_searchQuery)
        return;
    m_searchQuery = text;
    applyLocalFilter();
    m_searchDelay.cancel();
    m_serverResults.clear();
    // Every change of the text outdates an answer still on its way, also when this text needs
    // no server search: a later sync could otherwise show the older text's answer.
    ++m_searchCounter;
    if (shouldSearchServer() && !m_disposed) {
        m_searching = true;
        notify();
        const int token = m_searchCounter;
        m_searchDelay.run([this, token] { startServerSearch(token); });
        return;
    }
    m_searching = false;
    notify();
}

void ProductProvider::startServerSearch(int token)
{
    if (m_disposed || token != m_searchCounter)
        return;
    serverSearch(token, m_searchQuery, m_looseOnly ? std::optional<bool>(true) : std::nullopt);
}

QCoro::Task<void> ProductProvider::serverSearch(int token, QString query, std::optional<bool> looseOnly)
{
    QPointer<ProductProvider> self(this);
    try {
        QCoro::Task<QList<Product>> search = m_api.getProducts(looseOnly, query);
        QList<Product> found = co_await std::move(search);
        if (!self || token != m_searchCounter)
            co_return;
        m_serverResults = std::move(found);
        m_searching = false;
        notify();
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("ProductProvider.search"));
        if (!self || token != m_searchCounter)
            co_return;
        m_serverResults.clear();
        m_searching = false;
        notify();
    }
}

void ProductProvider::setLooseOnly(bool looseOnly)
{
    if (looseOnly == m_looseOnly)
        return;
    m_looseOnly = looseOnly;
    applyLocalFilter();
    notify();
}

QList<Product> ProductProvider::products() const
{
    if (shouldSearchServer() && !m_serverResults.isEmpty())
        return m_serverResults;
    return localResult();
}

bool ProductProvider::isLoading() const
{
    return m_loading || (m_searching && shouldSearchServer());
}

// ---- stock changes and lookups

bool ProductProvider::applyStockDelta(const std::optional<StockDelta> &delta, const std::optional<QString> &storeId)
{
    if (!delta)
        return false;
    if (storeId && *storeId != delta->storeId)
        return true;
    if (delta->changes.isEmpty())
        return true;

    // Each changed product gets its new stock in the shared catalogue at once, ahead of the
    // cache write that follows; the grid then updates only those products (catchUp).
    const QList<Product> &all = m_pool->products();
    QList<CatalogChange> changes;
    for (auto it = delta->changes.cbegin(); it != delta->changes.cend(); ++it) {
        const qsizetype i = m_pool->indexOf(it.key());
        if (i < 0 || !std::isfinite(it.value()))
            continue;
        const double stock = std::max(0.0, all.at(i).stock + it.value());
        if (stock == all.at(i).stock)
            continue;
        changes.append(CatalogChange{it.key(), all.at(i).withStock(stock)});
    }
    CatalogAhead ahead = CachedProducts::changeAhead(m_database, delta->storeId, m_pool, changes);
    patchCache(*delta, std::move(ahead));
    if (catchUp())
        notify();
    return true;
}

QCoro::Task<std::optional<Product>> ProductProvider::getProductById(QString id)
{
    if (std::optional<Product> loaded = findLoaded(id))
        co_return loaded;
    QCoro::Task<std::optional<Product>> lookup = m_api.getProductById(id);
    co_return co_await std::move(lookup);
}

std::optional<Product> ProductProvider::findLoadedByBarcode(const QString &code) const
{
    return m_pool->byBarcode(code);
}

QCoro::Task<std::optional<Product>> ProductProvider::getProductByBarcode(QString code)
{
    if (const Product *loaded = loadedByBarcode(code))
        co_return *loaded;
    QCoro::Task<std::optional<Product>> lookup = m_api.getProductByBarcode(code);
    co_return co_await std::move(lookup);
}

// ---- live stream and lifecycle

void ProductProvider::startLive()
{
    if (m_disposed)
        return;
    if (!m_live) {
        QPointer<ProductProvider> self(this);
        m_liveGate = std::make_unique<RingGate>(
            [self] {
                if (self && !self->m_disposed)
                    self->fetchProducts(true);
            },
            m_timers);
        m_live = std::make_unique<CatalogEvents>([gate = m_liveGate.get()] { gate->ring(); }, m_client, m_timers);
    }
    m_live->start();
}

void ProductProvider::stopLive()
{
    if (m_liveGate)
        m_liveGate->reset();
    if (m_live)
        m_live->stop();
}

bool ProductProvider::isLive() const
{
    return m_live && m_live->isRunning();
}

void ProductProvider::dispose()
{
    m_disposed = true;
    m_searchDelay.cancel();
    stopLive();
}

QCoro::Task<std::optional<QString>> ProductProvider::readActiveStore() const
{
    // An empty id names no store.
    QCoro::Task<std::optional<QString>> read = activeStoreId(m_preferences);
    std::optional<QString> id = co_await std::move(read);
    if (id && id->isEmpty())
        id.reset();
    co_return id;
}

void ProductProvider::notify()
{
    if (!m_disposed)
        emit changed();
}

QVariantList ProductProvider::qmlProducts() const
{
    return gadgetList(products());
}

} // namespace tillora
