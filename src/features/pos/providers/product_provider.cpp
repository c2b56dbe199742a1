#include "product_provider.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/network/worker_thread.h"
#include "core/observability/error_reporter.h"
#include "core/offline/catalog_events.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_pool.h"
#include "core/utils/active_store.h"
#include "domain/malformed_response.h"
#include "features/pos/data/product_scores.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>
#include <QThreadPool>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace tillora {

const QString ProductProvider::kActiveStoreKey = QStringLiteral("active_store_id");

namespace {

constexpr QChar kSearchKeySeparator(0x1F);

// Below this many products a list is indexed or copied on one thread.
constexpr qsizetype kProductsPerPart = 8000;

// Runs work(part, from, to) over [0, n) in `parts` ranges, the first on this thread.
void runInParts(qsizetype n, int parts, const std::function<void(int, qsizetype, qsizetype)> &work)
{
    const auto run = [&](int part) { work(part, n * part / parts, n * (part + 1) / parts); };
    std::vector<std::thread> helpers;
    for (int part = 1; part < parts; ++part)
        helpers.emplace_back(run, part);
    run(0);
    for (std::thread &helper : helpers)
        helper.join();
}

// A list of its own with the same products (their texts stay shared), copied on up to
// `threads` threads.
QList<Product> ownCopy(const QList<Product> &from, int threads)
{
    const qsizetype n = from.size();
    const int parts = int(std::clamp<qsizetype>(n / kProductsPerPart, 1, std::max(1, threads)));
    QList<Product> out(n);
    Product *const places = out.data();
    runInParts(n, parts, [&](int, qsizetype begin, qsizetype end) {
        for (qsizetype i = begin; i < end; ++i)
            places[i] = from.at(i);
    });
    return out;
}

// Whether needle occurs in text: the first character is found with Qt's vectorised scan, the
// rest compared in place. (Much quicker than a general substring search on short texts.)
bool containsText(QStringView text, QStringView needle)
{
    const qsizetype n = needle.size();
    if (n == 0)
        return true;
    const qsizetype last = text.size() - n;
    const QChar first = needle.front();
    for (qsizetype pos = 0; pos <= last; ++pos) {
        pos = text.indexOf(first, pos);
        if (pos < 0 || pos > last)
            return false;
        if (std::memcmp(text.data() + pos + 1, needle.data() + 1, size_t(n - 1) * sizeof(QChar)) == 0)
            return true;
    }
    return false;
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
      m_searchDelay(kSearchDelay, timers), m_client(client), m_timers(timers)
{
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
        m_error.reset();
        notify();
    }

    QCoro::Task<std::optional<QString>> readStore = readActiveStore();
    const std::optional<QString> storeId = co_await std::move(readStore);
    if (!self)
        co_return;
    if (!m_scoresLoaded || m_scoresStore != storeId) {
        m_scores = ProductScores::read(storeId, m_preferences);
        m_scoresStore = storeId;
        m_scoresLoaded = true;
    }

    if (m_all.isEmpty() && storeId) {
        QCoro::Task<std::optional<CachedCatalog>> load = loadCached(*storeId);
        std::optional<CachedCatalog> cached = co_await std::move(load);
        if (!self)
            co_return;
        // A store switch during the read: these products belong to the old store.
        if (cached && !cached->catalog.products.isEmpty() && generation == m_generation) {
            setAllProducts(std::move(cached->catalog));
            m_sharesPool = true;
            completeIndex(m_all, m_catalogVersion); // runs on by itself
            m_cursor = cached->cursor;
            m_loading = false;
            // Scores read again meanwhile (a store switch) rank anew.
            const bool ranked = cached->rankedWith == m_scores;
            applyLocalFilter(ranked ? std::optional(std::move(cached->browse)) : std::nullopt);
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
        if (m_all.isEmpty() && generation == m_generation)
            m_error = writeErrorMessage(failure, tr("common.error"));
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
    m_error.reset();
    if (changed) {
        // Laid over the catalogue as it stands now, so stock moved by a sale meanwhile stays.
        WorkingCatalog working;
        if (start)
            for (const Product &product : std::as_const(m_all))
                working.put(product);
        for (Change &change : changes) {
            if (change.product)
                working.put(std::move(*change.product));
            else
                working.remove(change.deletedId);
        }
        setAllProducts(working.products());
        applyLocalFilter();
        if (storeId) {
            if (start)
                saveDelta(*storeId, std::move(changedJson), std::move(deletedIds), *start);
            else
                saveCache(*storeId);
        }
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
        // The first page shows on the pool's own list and look-ups (shared, taken here on
        // the UI thread where the pool lives); only the browse order is ranked first, off the
        // UI thread. The screen's own list follows (completeIndex): a sale changes that list
        // in place, and on the pool's the first change would copy all of it on the UI thread.
        IndexedCatalog shared;
        shared.products = pool->products();
        shared.byId = pool->firstPositionsById();
        shared.byBarcode = pool->firstPositionsByBarcode();
        QCoro::Task<CachedCatalog> indexing =
            onWorkerThread<CachedCatalog>([shared = std::move(shared), scores = m_scores]() mutable {
                CachedCatalog cached;
                for (const Product &product : std::as_const(shared.products))
                    shared.looseCount += product.isLooseGood ? 1 : 0;
                cached.browse = rankBrowsePositions(shared.products, scores);
                cached.catalog = std::move(shared);
                cached.rankedWith = scores;
                return cached;
            });
        CachedCatalog cached = co_await std::move(indexing);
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
    rows.reserve(m_all.size());
    for (const Product &product : std::as_const(m_all))
        rows.append(product.toJson());
    [](QPointer<AppDatabase> database, QString storeId, QList<OrderedJson> rows,
       std::optional<ProductSyncCursor> cursor) -> QCoro::Task<void> {
        try {
            if (database) {
                QCoro::Task<void> save = database->saveProductCache(storeId, rows, cursor);
                co_await std::move(save);
            }
        } catch (const std::exception &error) {
            ErrorReporter::report(error, QStringLiteral("ProductProvider.saveCache"));
        }
    }(m_database, storeId, std::move(rows), m_cursor);
}

void ProductProvider::saveDelta(const QString &storeId, QList<OrderedJson> changed, QStringList deletedIds,
                                const ProductSyncCursor &from)
{
    if (!m_database)
        return;
    // When the stored cursor moved meanwhile (another reader merged first), the whole list
    // shown here is saved instead, as it always was.
    QPointer<ProductProvider> self(this);
    [](QPointer<ProductProvider> self, QPointer<AppDatabase> database, QString storeId, QList<OrderedJson> changed,
       QStringList deletedIds, ProductSyncCursor from, std::optional<ProductSyncCursor> to,
       int generation) -> QCoro::Task<void> {
        try {
            if (!database)
                co_return;
            QCoro::Task<bool> merge = database->applyProductDelta(storeId, changed, deletedIds, from, to);
            const bool merged = co_await std::move(merge);
            if (!merged && self && self->m_generation == generation && self->m_cursor == to)
                self->saveCache(storeId);
        } catch (const std::exception &error) {
            ErrorReporter::report(error, QStringLiteral("ProductProvider.saveCache"));
        }
    }(self, m_database, storeId, std::move(changed), std::move(deletedIds), from, m_cursor, m_generation);
}

void ProductProvider::patchCache(const StockDelta &delta)
{
    if (!m_database)
        return;
    [](QPointer<AppDatabase> database, StockDelta delta) -> QCoro::Task<void> {
        try {
            if (database) {
                QCoro::Task<void> patch = database->patchProductStock(delta.storeId, delta.changes);
                co_await std::move(patch);
            }
        } catch (const std::exception &error) {
            ErrorReporter::report(error, QStringLiteral("ProductProvider.patchCache"));
        }
    }(m_database, delta);
}

ProductSyncRun ProductProvider::reloadForStoreSwitch()
{
    ++m_generation;
    setAllProducts(IndexedCatalog());
    m_serverResults.clear();
    m_cursor.reset();
    applyLocalFilter();
    return fetchProducts();
}

// ---- local filter and search

QList<ProductProvider::SearchKeys> ProductProvider::searchKeys(const QList<Product> &products, int threads,
                                                               int *looseCount)
{
    const qsizetype n = products.size();
    const int parts = int(std::clamp<qsizetype>(n / kProductsPerPart, 1, std::max(1, threads)));
    QList<SearchKeys> out(n);
    SearchKeys *const keys = out.data(); // detached once, before the threads share it
    std::vector<int> looseCounts(size_t(parts), 0);
    runInParts(n, parts, [&](int part, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const Product &product = products.at(i);
            const QString name = product.name.toLower();
            const QString sku = product.sku.toLower();
            QString text;
            text.reserve(name.size() + sku.size() + 2 + (product.barcode ? product.barcode->size() : 0));
            text += name;
            text += kSearchKeySeparator;
            text += sku;
            if (product.barcode) {
                text += kSearchKeySeparator;
                text += *product.barcode;
            }
            keys[i] = SearchKeys{std::move(text), name.size(), sku.size(), product.isLooseGood};
            if (product.isLooseGood)
                ++looseCounts[size_t(part)];
        }
    });
    if (looseCount) {
        *looseCount = 0;
        for (const int count : looseCounts)
            *looseCount += count;
    }
    return out;
}

ProductProvider::IndexedCatalog ProductProvider::indexCatalog(QList<Product> products, int threads,
                                                             const CatalogPool *lookups)
{
    IndexedCatalog catalog;
    const qsizetype n = products.size();
    catalog.keys = searchKeys(products, threads, &catalog.looseCount);
    if (lookups && lookups->products().size() == n) {
        catalog.byId = lookups->firstPositionsById();
        catalog.byBarcode = lookups->firstPositionsByBarcode();
    } else {
        catalog.byId.reserve(n);
        catalog.byBarcode.reserve(n);
        // The last insert of a key is its first position.
        for (qsizetype i = n - 1; i >= 0; --i) {
            const Product &product = products.at(i);
            catalog.byId.insert(product.id, i);
            if (product.barcode)
                catalog.byBarcode.insert(product.barcode->toLower(), i);
        }
    }
    catalog.products = std::move(products);
    return catalog;
}

QCoro::Task<void> ProductProvider::completeIndex(QList<Product> shown, int version)
{
    QPointer<ProductProvider> self(this);
    struct Own {
        QList<Product> products;
        QList<SearchKeys> keys;
    };
    QCoro::Task<Own> building = onWorkerThread<Own>([shown] {
        const int threads = QThread::idealThreadCount();
        return Own{ownCopy(shown, threads), searchKeys(shown, threads)};
    });
    Own own = co_await std::move(building);
    if (!self || version != m_catalogVersion)
        co_return;
    // A sale meanwhile already gave the screen a list of its own; the keys hold for it too
    // (a stock change moves none of them).
    if (m_all.isSharedWith(shown)) {
        if (m_localResult.isSharedWith(m_all)) {
            m_localResult.clear(); // gathered again on the next read, sharing the new list
            m_matchesPending = true;
        }
        m_all = std::move(own.products);
    }
    m_sharesPool = false;
    if (m_keys.size() != m_all.size())
        m_keys = std::move(own.keys);
}

void ProductProvider::setAllProducts(QList<Product> products)
{
    setAllProducts(indexCatalog(std::move(products), QThread::idealThreadCount()));
}

void ProductProvider::setAllProducts(IndexedCatalog catalog)
{
    ++m_catalogVersion;
    m_sharesPool = false;
    m_all = std::move(catalog.products);
    m_keys = std::move(catalog.keys);
    m_looseCount = catalog.looseCount;
    m_byId = std::move(catalog.byId);
    m_byBarcode = std::move(catalog.byBarcode);
}

void ProductProvider::applyLocalFilter(std::optional<QList<qsizetype>> ranked)
{
    m_matches.clear();
    m_localResult.clear();
    m_matchesPending = true;
    const qsizetype count = m_all.size();
    if (m_searchQuery.isEmpty()) {
        if (!m_looseOnly) {
            m_baseCount = static_cast<int>(count);
            m_matches = ranked ? std::move(*ranked) : rankBrowsePositions(m_all, m_scores);
        } else {
            QList<Product> base;
            QList<qsizetype> positions;
            base.reserve(m_looseCount);
            positions.reserve(m_looseCount);
            for (qsizetype i = 0; i < count; ++i) {
                if (m_all.at(i).isLooseGood) {
                    base.append(m_all.at(i));
                    positions.append(i);
                }
            }
            m_baseCount = static_cast<int>(base.size());
            for (const qsizetype ranked : rankBrowsePositions(base, m_scores))
                m_matches.append(positions.at(ranked));
        }
    } else {
        // Typed before the keys of a just-shown catalogue arrived: they are built now.
        if (m_keys.size() != count)
            m_keys = searchKeys(m_all, QThread::idealThreadCount());
        // The barcode is compared as stored; name and SKU without regard to case.
        const QString q = m_searchQuery.toLower();
        const bool oneSearch = !q.contains(kSearchKeySeparator);
        int base = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const SearchKeys &keys = m_keys.at(i);
            if (m_looseOnly && !keys.isLooseGood)
                continue;
            ++base;
            const QStringView text(keys.text);
            const bool match = oneSearch ? containsText(text, q)
                                         : containsText(text.left(keys.nameLength), q) ||
                                               containsText(text.mid(keys.nameLength + 1, keys.skuLength), q) ||
                                               (m_all.at(i).barcode && m_all.at(i).barcode->contains(q));
            if (match)
                m_matches.append(i);
        }
        m_baseCount = base;
    }
    m_resultOf.fill(-1, count);
    for (qsizetype k = 0; k < m_matches.size(); ++k)
        m_resultOf[m_matches.at(k)] = k;
}

const QList<Product> &ProductProvider::localResult() const
{
    if (m_matchesPending) {
        m_localResult = gatherProducts(m_all, m_matches, !m_searchQuery.isEmpty());
        m_matchesPending = false;
    }
    return m_localResult;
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

    // A stock change moves nothing the grid orders or filters by (name, SKU, barcode, the
    // loose flag, the scores and the times): each changed product is replaced where it stands.
    bool anyChanged = false;
    for (auto it = delta->changes.cbegin(); it != delta->changes.cend(); ++it) {
        const qsizetype i = m_byId.value(it.key(), -1);
        if (i < 0 || !std::isfinite(it.value()))
            continue;
        const double stock = std::max(0.0, m_all.at(i).stock + it.value());
        if (stock == m_all.at(i).stock)
            continue;
        if (!m_matchesPending && m_localResult.isSharedWith(m_all)) {
            m_localResult.clear(); // gathered again on the next read, sharing again
            m_matchesPending = true;
        }
        m_all[i] = m_all.at(i).withStock(stock);
        if (!m_matchesPending && m_resultOf.at(i) >= 0)
            m_localResult[m_resultOf.at(i)] = m_all.at(i);
        anyChanged = true;
    }
    patchCache(*delta);
    if (anyChanged)
        notify();
    return true;
}

QCoro::Task<std::optional<Product>> ProductProvider::getProductById(QString id)
{
    if (const qsizetype i = m_byId.value(id, -1); i >= 0)
        co_return m_all.at(i);
    QCoro::Task<std::optional<Product>> lookup = m_api.getProductById(id);
    co_return co_await std::move(lookup);
}

std::optional<Product> ProductProvider::findLoadedByBarcode(const QString &code) const
{
    const QString key = code.trimmed().toLower();
    if (key.isEmpty())
        return std::nullopt;
    if (const qsizetype i = m_byBarcode.value(key, -1); i >= 0)
        return m_all.at(i);
    return std::nullopt;
}

QCoro::Task<std::optional<Product>> ProductProvider::getProductByBarcode(QString code)
{
    if (std::optional<Product> loaded = findLoadedByBarcode(code))
        co_return loaded;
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
        m_live = std::make_unique<CatalogEvents>(
            [self] {
                if (self && !self->m_disposed)
                    self->fetchProducts(true);
            },
            m_client, m_timers);
    }
    m_live->start();
}

void ProductProvider::stopLive()
{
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
    QVariantList out;
    const QList<Product> shown = products();
    out.reserve(shown.size());
    for (const Product &product : shown)
        out.append(QVariant::fromValue(product));
    return out;
}

} // namespace tillora
