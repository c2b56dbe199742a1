// The sale screen's catalogue state against the fake back-end and a database file: delta sync
// and its paging, coalesced runs, store switches, local and server search, stock deltas and
// lookups.
#include "../pos_test_util.h"
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "shelf_product.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/offline/cached_products.h"
#include "core/offline/ring_gate.h"
#include "features/pos/providers/product_provider.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

// Lets addColumn and QFETCH carry an optional StockDelta as a column of stockDeltas_data. The
// macro specialises a Qt template, so it stands at global scope with the full type name, ahead of
// its first use.
Q_DECLARE_METATYPE(std::optional<tillora::StockDelta>)

using namespace std::chrono_literals;

namespace {

// init makes this the active store, and most seeds, deltas and cache reads below name it. The
// server handler in aStoreSwitchDropsTheOldStoresResults spells out the same "st-1", so a change
// here must be made there too.
const QString kStore = QStringLiteral("st-1");

// The last character of the id becomes the day, so "c2" gives 2025-06-02T00:00:00.000Z. Ids passed
// here therefore end in a digit.
QJsonObject cursorJson(const QString &id)
{
    return QJsonObject{{"updatedAt", "2025-06-0" + id.right(1) + "T00:00:00.000Z"}, {"id", id}};
}

// The C++ twin of cursorJson. Both must build the same time from the same id, since tests send the
// JSON form and compare the provider's cursor with this one.
ProductSyncCursor cursorOf(const QString &id)
{
    return ProductSyncCursor{id, "2025-06-0" + id.right(1) + "T00:00:00.000Z"};
}

// One page of the delta; an empty cursor id sends a null cursor.
FakeResponse syncPage(const QJsonArray &changed, const QStringList &deleted, const QString &cursorId, bool hasMore)
{
    // A default QJsonValue is JSON null, so the cursor key is still in the answer when there is no
    // cursor, rather than being left out.
    return FakeResponse::json(
        QJsonObject{{"changed", changed},
                    {"deletedIds", QJsonArray::fromStringList(deleted)},
                    {"cursor", cursorId.isEmpty() ? QJsonValue() : QJsonValue(cursorJson(cursorId))},
                    {"hasMore", hasMore}});
}

// Keeps the order of the ids, which the order checks on allProducts rely on. The stock checks
// below also count on a plain productJson having a stock of 10.
QJsonArray productsJson(const QStringList &ids)
{
    QJsonArray out;
    for (const QString &id : ids)
        out.append(productJson(id));
    return out;
}

// Gives an empty string when the request carries no cursorId, which is how the paging rows write
// down a full sync.
QString cursorQuery(const RecordedRequest &request)
{
    return request.query.queryItemValue("cursorId");
}

} // namespace

// Each test gets its own data folder, database file, fake server, client and timers, because init
// and cleanup run around every test function and every data row. A provider loads the store's
// cached row, asks /products/sync for what changed since that row's cursor, lays the answer over
// its list and writes the row back. Most tests steer this by queueing server answers and then look
// at the provider, at the requests the server recorded or at the stored row.
class TestProductProvider : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataDir> m_dir;
    // Providers get this as a plain pointer, and several tests open a second CachedProducts on it
    // to act as another reader or writer of the same catalogue.
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    // The search wait and the live-change window run on these timers and move only with advance().
    // Delays set with after() on a server answer pass in real time, so tests that outlast one use
    // qWait or poll.
    std::unique_ptr<ManualTimers> m_timers;

    // Constructing a provider already starts a sync, so seeds and queued answers must be in place
    // before this call. The provider borrows the database, client and timers; the tests hold it in
    // a local variable, so it is gone before cleanup frees them.
    std::unique_ptr<ProductProvider> makeProvider(bool withDatabase = true)
    {
        return std::make_unique<ProductProvider>(withDatabase ? m_db.get() : nullptr, *m_client, Preferences::shared(),
                                                 *m_timers);
    }

    // Runs the event loop until the current run has ended, with twice the default five seconds
    // allowed. Cache writes may still be under way afterwards, which is why checks on the stored
    // row poll with QTRY_COMPARE.
    static void waitIdle(ProductProvider &provider) { QTRY_VERIFY_WITH_TIMEOUT(!provider.isSyncRunning(), 10000); }

    // Sends each product through Product and back, so the row has the shape the model itself
    // writes. It waits for the write, so a provider made on the next line finds the row.
    void seedCache(const QString &storeId, const QStringList &ids, const std::optional<ProductSyncCursor> &cursor)
    {
        QList<OrderedJson> rows;
        for (const QString &id : ids)
            rows.append(Product::fromJson(productJson(id)).toJson());
        awaitTask(m_db->saveProductCache(storeId, rows, cursor));
    }

    // Reads the row straight from the database rather than through the shared catalogue, so it
    // shows what was really stored. A missing row and an empty catalogue both give an empty list.
    QStringList cachedIds(const QString &storeId)
    {
        const std::optional<ProductCacheData> row = awaitTask(m_db->loadProductCache(storeId));
        QStringList ids;
        if (row)
            for (const QJsonValue &v : QJsonDocument::fromJson(row->payloadJson.toUtf8()).array())
                ids.append(v.toObject().value("id").toString());
        return ids;
    }

    // The stock of a cached product as stored; -1 when it is not there.
    double cachedStock(const QString &storeId, const QString &id)
    {
        // The row is read anew on each call, so QTRY_COMPARE can call this until a background
        // write has landed.
        const std::optional<ProductCacheData> row = awaitTask(m_db->loadProductCache(storeId));
        if (row)
            for (const QJsonValue &v : QJsonDocument::fromJson(row->payloadJson.toUtf8()).array())
                if (v.toObject().value("id").toString() == id)
                    return v.toObject().value("stock").toDouble();
        // No sale can leave this value, because applyStockDelta stops at 0, so a missing product
        // is never mistaken for a sold-out one.
        return -1;
    }

    // A loaded provider holding the products, synced up to cursor "c1".
    std::unique_ptr<ProductProvider> loadedProvider(const QJsonArray &products)
    {
        // A queued answer is used once and goes before the standing one from init. It has to be
        // queued before makeProvider, whose constructor starts the sync that takes it.
        m_backend->enqueue("GET", "/products/sync", syncPage(products, {}, "c1", false));
        auto provider = makeProvider();
        waitIdle(*provider);
        // Forgets the loading request, so the counts and first() in the calling test start with
        // what the test itself causes.
        m_backend->clearRequests();
        return provider;
    }

private slots:
    void init()
    {
        // ApiClient and Preferences are shared by the whole process, so whatever an earlier test
        // left in them is dropped first.
        ApiClient::resetForTests();
        Preferences::shared().clear();
        // The provider takes its store from this key, so it must be set before any provider is
        // made.
        Preferences::shared().setString(ProductProvider::kActiveStoreKey, kStore);
        m_timers = std::make_unique<ManualTimers>();
        m_dir = std::make_unique<TempDataDir>();
        m_db = std::make_unique<AppDatabase>(m_dir->file("pos.sqlite"));
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        // The base URL is known only once the server has started, so the client comes after
        // start().
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        ApiClient::initialize(*m_client, [] {});
        // The standing answer for syncs a test did not queue: no changes, no cursor and no further
        // page. A sync beyond the queued pages thus ends at once, yet still shows up in the
        // recorded requests.
        m_backend->on("GET", "/products/sync", syncPage({}, {}, {}, false));
        m_backend->on("GET", "/products", FakeResponse::json(QJsonObject{{"data", QJsonArray{}}}));
    }

    void cleanup()
    {
        // The client goes before the server it talks to, and the database before the folder that
        // holds its file, so the file is closed when the folder is removed.
        m_client.reset();
        m_backend.reset();
        m_db.reset();
        m_dir.reset();
        m_timers.reset();
        ApiClient::resetForTests();
        Preferences::shared().clear();
    }

    void firstStartReplacesTheListInServerOrder()
    {
        // The ids are out of alphabetical order on purpose: a provider that sorted its list would
        // fail the comparison below.
        m_backend->enqueue("GET", "/products/sync", syncPage(productsJson({"p3", "p1", "p2"}), {}, "c1", false));
        auto provider = makeProvider();
        // Loading is on as soon as the constructor returns, before the event loop has run.
        QVERIFY(provider->isLoading());
        waitIdle(*provider);
        QCOMPARE(idsOf(provider->allProducts()), (QStringList{"p3", "p1", "p2"}));
        QCOMPARE(provider->cursor(), std::optional<ProductSyncCursor>(cursorOf("c1")));
        QVERIFY(!provider->isLoading());
        QVERIFY(!provider->error());
        const QList<RecordedRequest> sent = m_backend->requestsTo("GET", "/products/sync");
        QCOMPARE(sent.size(), 1);
        // With no cached row there is no cursor to send, and an empty query asks for the whole
        // catalogue.
        QVERIFY(sent[0].query.isEmpty());
        QTRY_COMPARE(cachedIds(kStore), (QStringList{"p3", "p1", "p2"}));
        const std::optional<ProductCacheData> row = awaitTask(m_db->loadProductCache(kStore));
        // The cursor is stored in the same row as the products it belongs to, so a later start can
        // go on from there.
        QCOMPARE(row->cursor(), std::optional<ProductCursor>(cursorOf("c1")));

        // An empty answer leaves an empty catalogue and no error.
        Preferences::shared().setString(ProductProvider::kActiveStoreKey, "st-empty");
        // The one queued page is used up, so this provider gets the empty standing answer, under a
        // store that has no cached row.
        auto empty = makeProvider();
        waitIdle(*empty);
        QVERIFY(empty->allProducts().isEmpty());
        QVERIFY(!empty->error());
    }

    void paging_data()
    {
        QTest::addColumn<QList<FakeResponse>>("pages");
        QTest::addColumn<QStringList>("sentCursors"); // cursorId of each request ("" for none)
        QTest::addColumn<QString>("finalCursor");     // "" for none
        QTest::addColumn<QStringList>("products");
        // Each request carries the cursor of the page before it: none, then c1, then c2. p1
        // arrives on the first page and is deleted by the third, which leaves p2 and p3.
        QTest::newRow("until hasMore is false")
            << QList<FakeResponse>{syncPage(productsJson({"p1"}), {}, "c1", true),
                                   syncPage(productsJson({"p2"}), {}, "c2", true),
                                   syncPage(productsJson({"p3"}), {"p1"}, "c3", false)}
            << QStringList{"", "c1", "c2"} << "c3" << QStringList{"p2", "p3"};
        // The second page says hasMore but names no cursor, so there is nothing to ask onward
        // from. The run still counts as good: both products stay and the provider ends up without
        // a cursor.
        QTest::newRow("a missing cursor ends") << QList<FakeResponse>{syncPage(productsJson({"p1"}), {}, "c1", true),
                                                                      syncPage(productsJson({"p2"}), {}, "", true)}
                                               << QStringList{"", "c1"} << "" << QStringList{"p1", "p2"};
        // The request with c1 is answered with c1 again. Going on would fetch the same page over
        // and over, so the run ends there, keeping p2 and the cursor c1.
        QTest::newRow("the cursor sent back ends")
            << QList<FakeResponse>{syncPage(productsJson({"p1"}), {}, "c1", true),
                                   syncPage(productsJson({"p2"}), {}, "c1", true)}
            << QStringList{"", "c1"} << "c1" << QStringList{"p1", "p2"};
    }

    void paging()
    {
        QFETCH(QList<FakeResponse>, pages);
        QFETCH(QStringList, sentCursors);
        QFETCH(QString, finalCursor);
        QFETCH(QStringList, products);
        // One page is taken per request, in this order. A request too many would get the standing
        // empty answer and show up as an extra entry in the sent cursors.
        for (const FakeResponse &page : pages)
            m_backend->enqueue("GET", "/products/sync", page);
        auto provider = makeProvider();
        waitIdle(*provider);
        QStringList sent;
        for (const RecordedRequest &request : m_backend->requestsTo("GET", "/products/sync"))
            sent.append(cursorQuery(request));
        QCOMPARE(sent, sentCursors);
        QCOMPARE(provider->cursor().has_value(), !finalCursor.isEmpty());
        if (provider->cursor())
            QCOMPARE(provider->cursor()->id, finalCursor);
        QCOMPARE(idsOf(provider->allProducts()), products);
    }

    void aSyncReadsAtMostFiftyPages()
    {
        int served = 0;
        // Every page claims there is more and names a new cursor id, so neither of the other stop
        // rules applies and just the page limit can end the run. The time in the cursor never
        // changes, which shows that a new id alone counts as progress.
        m_backend->on("GET", "/products/sync", [&served](const RecordedRequest &) {
            ++served;
            const QString id = QStringLiteral("p%1").arg(served);
            return FakeResponse::json(
                QJsonObject{{"changed", QJsonArray{productJson(id)}},
                            {"cursor", QJsonObject{{"updatedAt", "2025-06-01T00:00:00.000Z"}, {"id", id}}},
                            {"hasMore", true}});
        });
        auto provider = makeProvider();
        waitIdle(*provider);
        QCOMPARE(served, 50);
        QCOMPARE(provider->allProducts().size(), 50);
        // Reaching the limit is not a failure: the fifty pages are kept, and the cursor stands at
        // the last one read, where a later sync can carry on.
        QCOMPARE(provider->cursor()->id, QStringLiteral("p50"));
    }

    void aFailedSyncKeepsProductsAndCursor()
    {
        auto provider = loadedProvider(productsJson({"p1", "p2"}));
        // Two good pages come before the failure. Together they would add p3 and p4, delete p1 and
        // move the cursor to c3, and none of that may be seen afterwards.
        m_backend->enqueue("GET", "/products/sync", syncPage(productsJson({"p3"}), {"p1"}, "c2", true));
        m_backend->enqueue("GET", "/products/sync", syncPage(productsJson({"p4"}), {}, "c3", true));
        m_backend->enqueue("GET", "/products/sync", FakeResponse::error(500, "BOOM", "down"));
        ReportedErrors errors;
        // Waiting on a run returns when the run fails too; the outcome is read from the provider's
        // state.
        awaitTask(provider->fetchProducts().wait());
        QCOMPARE(m_backend->count("GET", "/products/sync"), 3);
        QCOMPARE(idsOf(provider->allProducts()), (QStringList{"p1", "p2"}));
        // The cursor stays with the list it describes. Had it moved to c3 while the pages were
        // dropped, the next sync would skip p3, p4 and the deletion for good.
        QCOMPARE(provider->cursor()->id, QStringLiteral("c1"));
        QVERIFY(!provider->error()); // products are shown: no error
        // One report for the failed run, not one for each page it had read.
        QCOMPARE(errors.count(), 1);
        QCOMPARE(cursorQuery(m_backend->requestsTo("GET", "/products/sync").first()), QStringLiteral("c1"));

        // Nothing loaded: the error shows, and goes with the next good sync.
        Preferences::shared().setString(ProductProvider::kActiveStoreKey, "st-2");
        // The new store has no cached row, so this failure leaves the provider with nothing to
        // show, the case in which error() is filled.
        m_backend->enqueue("GET", "/products/sync", FakeResponse::error(500, "BOOM", "down"));
        auto empty = makeProvider();
        waitIdle(*empty);
        QVERIFY(empty->error().has_value());
        QVERIFY(!empty->error()->isEmpty());
        QVERIFY(!empty->isLoading());
        m_backend->enqueue("GET", "/products/sync", syncPage(productsJson({"q1"}), {}, "c1", false));
        awaitTask(empty->fetchProducts().wait());
        QVERIFY(!empty->error());
        QCOMPARE(idsOf(empty->allProducts()), QStringList{"q1"});
    }

    void theCacheShowsFirstThenTheDeltaMerges()
    {
        seedCache(kStore, {"a", "b"}, cursorOf("c0"));
        // The delta brings b with a stock of 3 in place of the cached 10, and lists it after c, so
        // its place in the result cannot come from the order of the answer.
        QJsonObject changedB = productJson("b");
        changedB["stock"] = 3;
        m_backend->enqueue("GET", "/products/sync",
                           syncPage(QJsonArray{productJson("c"), changedB}, {"a"}, "c1", false).after(300));
        auto provider = makeProvider();
        // The 300 ms delay of the delta leaves time to see the cached list by itself.
        QTRY_COMPARE(idsOf(provider->allProducts()), (QStringList{"a", "b"}));
        QVERIFY(!provider->isLoading()); // the cached list shows while the delta is on its way
        QVERIFY(provider->isSyncRunning());
        waitIdle(*provider);
        // The cached row's cursor went out with the request, which makes this a delta and not a
        // full sync.
        QCOMPARE(cursorQuery(m_backend->requestsTo("GET", "/products/sync").value(0)), QStringLiteral("c0"));
        // A known id keeps its place, a new one goes to the end, a deleted one goes.
        QCOMPARE(idsOf(provider->allProducts()), (QStringList{"b", "c"}));
        // b moved from index 1 to 0 because a was deleted, and it carries the delta's stock.
        QCOMPARE(provider->allProducts()[0].stock, 3.0);
        QTRY_COMPARE(cachedIds(kStore), (QStringList{"b", "c"}));
    }

    // A sale made while a delta is on its way: the delta is laid over the list as it stands
    // when it arrives, so the sale's stock is not undone.
    void aSaleDuringADeltaKeepsItsStock()
    {
        seedCache(kStore, {"a", "b"}, cursorOf("c0"));
        // The delta speaks only of c, so after the merge the stock of a can come only from the
        // list the provider already had.
        m_backend->enqueue("GET", "/products/sync", syncPage(productsJson({"c"}), {}, "c1", false).after(300));
        auto provider = makeProvider();
        QTRY_COMPARE(idsOf(provider->allProducts()), (QStringList{"a", "b"}));
        QVERIFY(provider->isSyncRunning());
        QVERIFY(provider->applyStockDelta(StockDelta{kStore, {{QStringLiteral("a"), -4}}}, kStore));
        waitIdle(*provider);
        QCOMPARE(idsOf(provider->allProducts()), (QStringList{"a", "b", "c"}));
        // 10 less the 4 sold. Merging into a copy taken when the sync began would bring the 10
        // back.
        QCOMPARE(provider->allProducts()[0].stock, 6.0);
        QCOMPARE(idsOf(provider->products()).size(), 3);
    }

    // The sale screen shows the store's one decoded catalogue: a sale made as soon as it shows
    // changes it in place, where every other reader of the cache sees it at once, and neither
    // the cache's report of the write nor the delta that follows undoes it.
    void aSaleAndASearchRightAfterTheCacheShows()
    {
        seedCache(kStore, {"a", "b", "c"}, cursorOf("c0"));
        m_backend->enqueue("GET", "/products/sync", syncPage({}, {}, "c1", false).after(300));
        auto provider = makeProvider();
        QTRY_COMPARE(provider->allProductCount(), 3);
        QVERIFY(provider->applyStockDelta(StockDelta{kStore, {{QStringLiteral("b"), -2}}}, kStore));
        // The search runs over the list the sale has just changed, and a capital letter finds the
        // lower-case product.
        provider->setSearchQuery(QStringLiteral("B"));
        QCOMPARE(idsOf(provider->products()), (QStringList{"b"}));
        const std::shared_ptr<const CatalogPool> pool =
            awaitTask(CachedProducts(m_db.get(), m_client.get()).pool(kStore));
        // Compares addresses, not contents: the provider and a CachedProducts opened separately on
        // the same database must hold the very same list. Two equal copies would fail here and
        // could drift apart with the next sale.
        QCOMPARE(&pool->products(), &provider->allProducts());
        QCOMPARE(pool->byId(QStringLiteral("b"))->stock, 8.0);
        waitIdle(*provider);
        // By now the delta has merged and the write is stored. The checks after this one make sure
        // that neither put the stock of b back to 10.
        QTRY_COMPARE(cachedStock(kStore, QStringLiteral("b")), 8.0);
        QCOMPARE(provider->allProducts()[1].stock, 8.0);
        QCOMPARE(idsOf(provider->products()), (QStringList{"b"}));
        QCOMPARE(provider->products()[0].stock, 8.0);
        provider->setSearchQuery(QString());
        QCOMPARE(provider->products().size(), 3);
        QCOMPARE(awaitTask(provider->getProductById(QStringLiteral("c")))->id, QStringLiteral("c"));
        // c was found in the loaded catalogue, so the lookup by id sent no request.
        QCOMPARE(m_backend->count("GET", "/products/c"), 0);
    }

    // Sales one after another, quicker than the cache writes them: once the screen showed a
    // newer stock it never shows an older one again, and the stored stock ends where it does.
    void quickSalesNeverShowAnOlderStock()
    {
        auto provider = loadedProvider(productsJson({"p1", "p2"}));
        // Waits for the first write of the catalogue, so that the writes still to come are those
        // of the sales.
        QTRY_COMPARE(cachedStock(kStore, QStringLiteral("p1")), 10.0);
        QList<double> shown;
        // Notes the stock of p1 at each notification, which is what a screen redrawing on that
        // signal would show.
        connect(provider.get(), &ProductProvider::changed, provider.get(),
                [&] { shown.append(provider->findLoaded(QStringLiteral("p1"))->stock); });
        // Nothing in the loop lets the event loop run, so all three sales are applied before the
        // provider can hear back about any of their writes.
        for (int sale = 0; sale < 3; ++sale)
            QVERIFY(provider->applyStockDelta(StockDelta{kStore, {{QStringLiteral("p1"), -1}}}, kStore));
        QTRY_COMPARE(cachedStock(kStore, QStringLiteral("p1")), 7.0);
        // One entry per sale and none after it. Were the report of the first write taken as news,
        // a 9 would follow the 7.
        QCOMPARE(shown, (QList<double>{9, 8, 7}));
        const std::shared_ptr<const CatalogPool> pool =
            awaitTask(CachedProducts(m_db.get(), m_client.get()).pool(kStore));
        QCOMPARE(pool->byId(QStringLiteral("p1"))->stock, 7.0);
    }

    // Another screen's cache writes change the shared catalogue in place, and the grid follows:
    // a price edit shows, a removed product goes (a sale afterwards still finds its product),
    // a new one comes.
    void anotherScreensWritesReachTheGrid()
    {
        auto provider = loadedProvider(productsJson({"p1", "p2", "p3"}));
        QTRY_COMPARE(cachedStock(kStore, QStringLiteral("p3")), 10.0);
        CachedProducts other(m_db.get(), m_client.get());
        // The grid has an order of its own, so products are looked up by id instead of by
        // position.
        const auto shownById = [&] {
            QHash<QString, Product> byId;
            for (const Product &p : provider->products())
                byId.insert(p.id, p);
            return byId;
        };
        QSignalSpy spy(provider.get(), &ProductProvider::changed);
        // Dereferencing makes a copy. Editing through the pointer would change the shared
        // catalogue directly and prove nothing about the cache write.
        Product edited = *provider->findLoaded(QStringLiteral("p2"));
        edited.sellingPrice = 120;
        awaitTask(other.upsert(edited));
        QTRY_VERIFY(spy.count() > 0);
        QCOMPARE(shownById().value(QStringLiteral("p2")).sellingPrice, 120.0);

        awaitTask(other.remove(QStringLiteral("p1")));
        QTRY_COMPARE(idsOf(provider->allProducts()), (QStringList{"p2", "p3"}));
        QCOMPARE(shownById().keys().size(), 2);
        // Removing p1 moves p3 from index 2 to 1. A sale that used the old position would miss p3
        // or hit another product, so p3 must drop to 6 while p2 keeps its 10.
        QVERIFY(provider->applyStockDelta(StockDelta{kStore, {{QStringLiteral("p3"), -4}}}, kStore));
        QCOMPARE(shownById().value(QStringLiteral("p3")).stock, 6.0);
        QCOMPARE(shownById().value(QStringLiteral("p2")).stock, 10.0);

        awaitTask(other.upsert(Product::fromJson(productJson("p4"))));
        QTRY_COMPARE(provider->products().size(), 3);
        // The newcomer must be found by the search as well as shown in the grid.
        provider->setSearchQuery(QStringLiteral("p4"));
        QCOMPARE(idsOf(provider->products()), QStringList{"p4"});
        // The sale of p3 came before the write of p4, and that write must not put the older stock
        // back in the stored row.
        QTRY_COMPARE(cachedStock(kStore, QStringLiteral("p3")), 6.0);
    }

    // A cached catalogue that does not read whole is no cache at all: its cursor would skip the
    // unreadable products for good, so a full sync rebuilds the list.
    void anUnreadableCacheGivesAFullSync()
    {
        // The first product is readable and the second holds nothing but an id, so the row is
        // valid JSON that fails on one entry.
        awaitTask(m_db->saveProductCache(
            kStore, {Product::fromJson(productJson("a")).toJson(), OrderedJson::object({{"id", "broken"}})},
            cursorOf("c0")));
        m_backend->enqueue("GET", "/products/sync", syncPage(productsJson({"a", "b"}), {}, "c1", false));
        ReportedErrors errors;
        auto provider = makeProvider();
        waitIdle(*provider);
        QVERIFY(errors.anyContext("loadCached"));
        // The stored cursor c0 was not sent, so the server gives the whole catalogue and b comes
        // back with it.
        QVERIFY(m_backend->requestsTo("GET", "/products/sync").value(0).query.isEmpty());
        QCOMPARE(idsOf(provider->allProducts()), (QStringList{"a", "b"}));
        QTRY_COMPARE(cachedIds(kStore), (QStringList{"a", "b"}));
    }

    void requestsDuringARunFoldIntoOneSilentRerun()
    {
        // The delay keeps the run started by the constructor in flight while the calls below are
        // made.
        m_backend->enqueue("GET", "/products/sync", syncPage(productsJson({"p1"}), {}, "c1", false).after(300));
        QList<bool> loadingAtRequest;
        auto provider = makeProvider();
        // Connected before the event loop runs, so the first request is noted along with the
        // second.
        connect(m_backend.get(), &FakeBackend::requestReceived, provider.get(),
                [&](const RecordedRequest &) { loadingAtRequest.append(provider->isLoading()); });
        // The constructor's run is already going, so these three calls join it instead of starting
        // their own, the one with true as well.
        const ProductSyncRun first = provider->fetchProducts();
        const ProductSyncRun second = provider->fetchProducts();
        const ProductSyncRun third = provider->fetchProducts(true);
        QVERIFY(first.sameAs(second));
        QVERIFY(first.sameAs(third));
        awaitTask(first.wait());
        // The first run and one more: three calls made during a run leave a single re-run. The
        // handle finishes after that re-run, so a caller that waits gets data fetched after its
        // own call.
        QCOMPARE(m_backend->count("GET", "/products/sync"), 2);
        // The re-run is silent: it does not show the loading state again.
        QCOMPARE(loadingAtRequest, (QList<bool>{true, false}));
        // The re-run goes on from the cursor the first run has just stored.
        QCOMPARE(cursorQuery(m_backend->requestsTo("GET", "/products/sync")[1]), QStringLiteral("c1"));
        QVERIFY(!provider->isSyncRunning());
        // A later call starts a run of its own.
        QVERIFY(!provider->fetchProducts().sameAs(first));
        // Lets the run started by the line above finish before the test ends.
        waitIdle(*provider);
    }

    void aStoreSwitchDropsTheOldStoresResults()
    {
        seedCache("st-2", {"cached2"}, cursorOf("c5"));
        // The answer depends on the store header, so a request sent for the old store still gets
        // the old store's products, however late it comes.
        m_backend->on("GET", "/products/sync", [](const RecordedRequest &request) {
            if (request.header("x-store-id") == "st-1")
                return syncPage(productsJson({"old1"}), {}, "c1", false).after(400);
            return syncPage(productsJson({"new2"}), {}, "c6", false);
        });
        auto provider = makeProvider();
        bool oldShown = false;
        // Looks at every notification, since old1 could flash up between two states and be gone by
        // the checks at the end.
        connect(provider.get(), &ProductProvider::changed, provider.get(), [&] {
            if (idsOf(provider->allProducts()).contains("old1") || idsOf(provider->products()).contains("old1"))
                oldShown = true;
        });
        // The old store's request must have reached the server before the switch, otherwise there
        // would be no late answer to drop.
        QTRY_COMPARE(m_backend->count("GET", "/products/sync"), 1);
        // The key changes first, because the reload takes the new store from it.
        Preferences::shared().setString(ProductProvider::kActiveStoreKey, "st-2");
        const ProductSyncRun run = provider->reloadForStoreSwitch();
        // The list is emptied within the call itself, so the old store's products cannot be sold
        // from while the new ones load.
        QVERIFY(provider->allProducts().isEmpty());
        awaitTask(run.wait());
        QVERIFY(!oldShown);
        // The joined re-run loaded the new store: its cache first, then its delta.
        QCOMPARE(idsOf(provider->allProducts()), (QStringList{"cached2", "new2"}));
        QCOMPARE(cursorQuery(m_backend->requestsTo("GET", "/products/sync").last()), QStringLiteral("c5"));
        QVERIFY(!cachedIds("st-2").contains("old1"));
        // The late answer is kept out of both rows, that of the new store and that of its own.
        QVERIFY(!cachedIds(kStore).contains("old1"));
    }

    void localSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("name any case") << "RICE" << QStringList{"rice"};
        QTest::newRow("sku any case") << "tea-" << QStringList{"tea"};
        // A match anywhere in the barcode counts: "123" is the end of "ABC123".
        QTest::newRow("barcode as stored") << "123" << QStringList{"rice"};
        // The query is compared in lower case but the barcode as it is stored, so "abc" is looked
        // for in "ABC123" and not found. Names and SKUs match in any case.
        QTest::newRow("capitals of a stored barcode never match") << "ABC" << QStringList{};
        QTest::newRow("lower-case barcode") << "xy9" << QStringList{"tea"};
        QTest::newRow("catalogue order") << "i" << QStringList{"rice", "oil"};
        // Found in Basmati, Tea and Mustard, so a query can match the whole catalogue and still
        // keep its order.
        QTest::newRow("every product") << "a" << QStringList{"rice", "tea", "oil"};
    }

    void localSearch()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        auto provider = loadedProvider(
            QJsonArray{productJson({.id = "rice", .name = "Basmati Rice", .sku = "RB-01", .barcode = "ABC123"}),
                       productJson({.id = "tea", .name = "Green Tea", .sku = "TEA-2", .barcode = "xy90"}),
                       productJson({.id = "oil", .name = "Mustard oil", .sku = "OIL"})});
        // The local filter works within the call, so the result is read without waiting.
        provider->setSearchQuery(query);
        QCOMPARE(idsOf(provider->products()), expected);
        // Counts the products before the search is applied, so it stays at 3 even when the query
        // matches none.
        QCOMPARE(provider->baseCount(), 3);
        provider->setSearchQuery("");
        QCOMPARE(provider->products().size(), 3);
    }

    void serverSearchWhenNothingLocalMatches()
    {
        auto provider = loadedProvider(productsJson({"p1"}));
        // Replaces the standing answer from init. The query "zz" is answered after 800 ms and any
        // other at once, so an older answer can arrive after a newer one.
        m_backend->on("GET", "/products", [](const RecordedRequest &request) {
            const QString search = request.query.queryItemValue("search");
            if (search == "zz")
                return FakeResponse::json(QJsonObject{{"data", QJsonArray{productJson("slow")}}}).after(800);
            return FakeResponse::json(QJsonObject{{"data", QJsonArray{productJson("s-" + search)}}});
        });

        // One character never reaches the server.
        provider->setSearchQuery("z");
        QVERIFY(!provider->isLoading());
        // Goes past the one-second wait, so a search scheduled for the single letter would have
        // been sent and would spoil the count of 0 below.
        m_timers->advance(1500ms);
        provider->setSearchQuery("zz");
        // Loading is on from the moment a search is scheduled, before its request goes out, so the
        // empty grid does not pass for a final result.
        QVERIFY(provider->isLoading());
        QVERIFY(provider->products().isEmpty());
        m_timers->advance(999ms);
        // The timers are manual but the network is real: this gives a request sent too early the
        // time to reach the server and be counted.
        QTest::qWait(50);
        QCOMPARE(m_backend->count("GET", "/products"), 0); // the search waits a second
        m_timers->advance(1ms);
        QTRY_COMPARE(m_backend->count("GET", "/products"), 1);
        // A third letter before the (slow) answer: the older answer is dropped when it comes.
        provider->setSearchQuery("zzx");
        m_timers->advance(1000ms);
        QTRY_COMPARE(idsOf(provider->products()), QStringList{"s-zzx"});
        QVERIFY(!provider->isLoading());
        // Longer than the 800 ms delay, so the answer for "zz" has had time to arrive and be
        // ignored.
        QTest::qWait(900);
        QCOMPARE(idsOf(provider->products()), QStringList{"s-zzx"});
        QCOMPARE(m_backend->count("GET", "/products"), 2);
        const RecordedRequest last = m_backend->requestsTo("GET", "/products").last();
        QVERIFY(!last.query.hasQueryItem("isLooseGood"));

        // The loose-only flag re-filters without searching again; a sync keeps the answer.
        provider->setLooseOnly(true);
        QCOMPARE(idsOf(provider->products()), QStringList{"s-zzx"});
        // The sync rebuilds the local list, where "zzx" still matches nothing; the server's answer
        // must outlast that.
        awaitTask(provider->fetchProducts().wait());
        QCOMPARE(idsOf(provider->products()), QStringList{"s-zzx"});
        // Twice the search wait: neither the flag nor the sync may have scheduled another search.
        m_timers->advance(2000ms);
        QTest::qWait(50);
        QCOMPARE(m_backend->count("GET", "/products"), 2);

        // A failed search shows the (empty) local result and no error.
        m_backend->on("GET", "/products", FakeResponse::error(500, "BOOM", "down"));
        ReportedErrors errors;
        provider->setSearchQuery("qq");
        m_timers->advance(1000ms);
        QTRY_VERIFY(!provider->isSearching());
        QVERIFY(provider->products().isEmpty());
        QVERIFY(!provider->error());
        QCOMPARE(errors.count(), 1);
        // The loose-only flag is still set from above and goes along with a new search, whereas
        // the earlier requests left the parameter out.
        QCOMPARE(m_backend->requestsTo("GET", "/products").last().query.queryItemValue("isLooseGood"),
                 QStringLiteral("true"));
    }

    // Clearing the search shows the browse order kept from its last ranking while nothing it
    // ranks by changed; once a new product's days as new are over, it is ranked again.
    void theBrowseOrderHoldsUntilAProductIsNoLongerNew()
    {
        // Set before the provider is made, because the first ranking already depends on the time.
        ManualClock clock(QDateTime(QDate(2025, 6, 3), QTime(8, 0), Qt::UTC));
        // At this time "new" is two days old and ranks first. "old" comes first in the catalogue,
        // so the order below comes from the ranking.
        auto provider = loadedProvider(QJsonArray{
            productJson({.id = "old", .createdAt = "2025-01-01T08:00:00.000Z", .updatedAt = "2025-06-02T08:00:00.000Z"}),
            productJson({.id = "new", .createdAt = "2025-06-01T08:00:00.000Z"})});
        QCOMPARE(idsOf(provider->products()), (QStringList{"new", "old"}));
        // What the search shows, then what clearing it shows.
        const auto searchAndClear = [&]() -> QStringList {
            // The letter "o" matches just "old". The search thus replaces the browse list for a
            // moment, and clearing it has to bring the list back; the "|" keeps the two results
            // apart in one comparison.
            provider->setSearchQuery("o");
            QStringList shown = idsOf(provider->products());
            provider->setSearchQuery(QString());
            return shown + QStringList{"|"} + idsOf(provider->products());
        };
        // A sale moves stock, which the order does not go by.
        QVERIFY(provider->applyStockDelta(StockDelta{kStore, {{"new", -1}}}, kStore));
        QCOMPARE(searchAndClear(), (QStringList{"old", "|", "new", "old"}));
        // The kept order must show current products, not those of the time of ranking: 10 less 1
        // gives 9.
        QCOMPARE(provider->products().first().stock, 9.0);
        // Created on 1 June at 08:00, the product is exactly seven days old here, and the limit
        // still counts as new.
        clock.set(QDateTime(QDate(2025, 6, 8), QTime(8, 0), Qt::UTC)); // still within its seven days
        QCOMPARE(searchAndClear(), (QStringList{"old", "|", "new", "old"}));
        // One millisecond past the seven days, so clearing the search has to rank again, although
        // no product has changed.
        clock.set(QDateTime(QDate(2025, 6, 8), QTime(8, 0, 0, 1), Qt::UTC));
        QCOMPARE(searchAndClear(), (QStringList{"old", "|", "old", "new"}));
    }

    void looseGoods()
    {
        auto provider = loadedProvider(
            QJsonArray{productJson({.id = "l1", .name = "Lentils", .sku = "L1", .loose = true}), productJson("p1"),
                       productJson({.id = "l2", .name = "Loose rice", .sku = "L2", .loose = true})});
        QCOMPARE(provider->looseCount(), 2);
        QSignalSpy spy(provider.get(), &ProductProvider::changed);
        provider->setLooseOnly(true);
        QCOMPARE(spy.count(), 1);
        // Setting the same value again changes nothing and must not notify.
        provider->setLooseOnly(true);
        QCOMPARE(spy.count(), 1);
        // The base follows the loose-only flag but not the search, so it is 2 here out of three
        // products.
        QCOMPARE(provider->baseCount(), 2);
        QCOMPARE(provider->products().size(), 2);
        provider->setSearchQuery("rice");
        QCOMPARE(idsOf(provider->products()), QStringList{"l2"});
        QCOMPARE(provider->looseCount(), 2); // over all products, not the filtered ones
    }

    void stockDeltas_data()
    {
        QTest::addColumn<std::optional<StockDelta>>("delta");
        // An invalid QVariant stands for a call without a store id; stockDeltas turns it into an
        // empty optional.
        QTest::addColumn<QVariant>("storeId");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<double>("stockOfP1"); // starts at 10
        QTest::addColumn<bool>("notifies");
        // Without a delta the answer is false. The rows below all expect true, even where nothing
        // changes.
        QTest::newRow("no delta") << std::optional<StockDelta>() << QVariant(kStore) << false << 10.0 << false;
        // The delta names another store than the one given, so it is passed over: no change and no
        // notification, but still true.
        QTest::newRow("another store") << std::optional<StockDelta>(StockDelta{"st-9", {{"p1", -2}}})
                                       << QVariant(kStore) << true << 10.0 << false;
        // With no store id to compare, the delta is applied whatever store it names: 10 less 2
        // gives 8.
        QTest::newRow("no store id given")
            << std::optional<StockDelta>(StockDelta{"st-9", {{"p1", -2}}}) << QVariant() << true << 8.0 << true;
        QTest::newRow("no changes") << std::optional<StockDelta>(StockDelta{kStore, {}}) << QVariant(kStore) << true
                                    << 10.0 << false;
        QTest::newRow("sale") << std::optional<StockDelta>(StockDelta{kStore, {{"p1", -2.5}}}) << QVariant(kStore)
                              << true << 7.5 << true;
        // 10 less 12 would be -2; the stock stops at 0.
        QTest::newRow("sold beyond stock")
            << std::optional<StockDelta>(StockDelta{kStore, {{"p1", -12}}}) << QVariant(kStore) << true << 0.0 << true;
        QTest::newRow("purchase") << std::optional<StockDelta>(StockDelta{kStore, {{"p1", 5}}}) << QVariant(kStore)
                                  << true << 15.0 << true;
        // An id that is not loaded is skipped. As no product changed, there is no notification
        // either.
        QTest::newRow("unknown product") << std::optional<StockDelta>(StockDelta{kStore, {{"zz", -1}}})
                                         << QVariant(kStore) << true << 10.0 << false;
    }

    void stockDeltas()
    {
        QFETCH(std::optional<StockDelta>, delta);
        QFETCH(QVariant, storeId);
        QFETCH(bool, answer);
        QFETCH(double, stockOfP1);
        QFETCH(bool, notifies);
        auto provider = loadedProvider(productsJson({"p1", "p2"}));
        QSignalSpy spy(provider.get(), &ProductProvider::changed);
        const std::optional<QString> store =
            storeId.isValid() ? std::optional<QString>(storeId.toString()) : std::nullopt;
        const QList<Product> shownBefore = provider->products(); // the grid's copy, read before the change
        QCOMPARE(provider->applyStockDelta(delta, store), answer);
        // p1 is the first product the server sent, so it stands at index 0 of the full list
        // whatever order the grid shows.
        QCOMPARE(provider->allProducts()[0].stock, stockOfP1);
        QCOMPARE(provider->products().size(), 2);
        QCOMPARE(spy.count() > 0, notifies);
        // What the grid shows follows, in the same order; a copy read before stays as it was.
        QCOMPARE(idsOf(provider->products()), idsOf(shownBefore));
        for (const Product &shown : provider->products())
            QCOMPARE(shown.stock, shown.id == "p1" ? stockOfP1 : 10.0);
        // Searching and clearing makes the provider build the shown list again, which must leave
        // the copy taken earlier untouched.
        provider->setSearchQuery("p");
        provider->setSearchQuery(QString());
        QCOMPARE(provider->products().size(), 2);
        for (const Product &before : shownBefore)
            QCOMPARE(before.stock, 10.0);
        // Leaves out the rows where the stock stays at 10 and the row whose delta names st-9.
        if (delta && delta->storeId == kStore && stockOfP1 != 10.0) {
            // The cached row follows in the background.
            QTRY_VERIFY([&] {
                // A missing row makes the condition false, so the check goes on polling until the
                // write has landed.
                const auto row = awaitTask(m_db->loadProductCache(kStore));
                return row &&
                       QJsonDocument::fromJson(row->payloadJson.toUtf8()).array()[0].toObject()["stock"].toDouble() ==
                           stockOfP1;
            }());
        }
    }

    void lookups()
    {
        QJsonObject blankBarcode = productJson("p3");
        // A product whose stored barcode is an empty string, which an empty scan could match by
        // mistake.
        blankBarcode["barcode"] = "";
        auto provider = loadedProvider(QJsonArray{
            productJson({.id = "p1", .name = "Tea", .sku = "T", .barcode = "AbC-9"}), productJson("p2"), blankBarcode});
        m_backend->on("GET", "/products/*", FakeResponse::json(productJson("remote")));

        QCOMPARE(awaitTask(provider->getProductById("p2"))->id, QStringLiteral("p2"));
        QCOMPARE(awaitTask(provider->getProductByBarcode("abc-9"))->id, QStringLiteral("p1"));
        // The scanner's road reads the loaded product where it stands, trimmed and in any case.
        QCOMPARE(provider->loadedByBarcode(" ABC-9 "), &provider->allProducts().at(provider->pool()->indexOf("p1")));
        // P2 resembles an id, but this lookup goes by barcode alone and p2 has none.
        QCOMPARE(provider->loadedByBarcode("P2"), nullptr);
        QCOMPARE(provider->loadedByBarcode(""), nullptr);
        // Everything so far was answered from the loaded catalogue.
        QCOMPARE(m_backend->requests().size(), 0);

        // p9 is not loaded, so the lookup falls back to the server.
        QCOMPARE(awaitTask(provider->getProductById("p9"))->id, QStringLiteral("remote"));
        QCOMPARE(awaitTask(provider->getProductByBarcode("P2"))->id, QStringLiteral("remote")); // p2 has no barcode
        QCOMPARE(m_backend->requests().last().rawPath, QStringLiteral("/api/products/by-barcode/P2"));

        ReportedErrors errors;
        // In a URL path ".." means the parent, so as a barcode it would change which address is
        // asked. The lookup gives nothing and, as the count below shows, sends nothing.
        QVERIFY(!awaitTask(provider->getProductByBarcode("..")));
        // An empty barcode is no barcode: the empty code finds nothing, locally or remotely.
        QVERIFY(!awaitTask(provider->getProductByBarcode("")));
        // The two requests are those for p9 and P2.
        QCOMPARE(m_backend->requests().size(), 2);
        m_backend->on("GET", "/products/*", FakeResponse::error(404, "NOT_FOUND", "no"));
        // A product the server does not know gives an empty result.
        QVERIFY(!awaitTask(provider->getProductById("p8")));
    }

    void liveChangesRunASilentSync()
    {
        auto provider = loadedProvider(productsJson({"p1"}));
        // A line that starts with a colon is a comment in an event stream, so this opens the
        // stream without reporting a change.
        m_backend->on("GET", "/products/events", FakeResponse::eventStream({": connected\n\n"}));
        provider->startLive();
        QTRY_COMPARE(m_backend->openStreams("/products/events"), 1);
        QVERIFY(provider->isLive());
        // Queued before the event is pushed, because the first change starts its sync at once,
        // with no timer moved.
        m_backend->enqueue("GET", "/products/sync", syncPage(productsJson({"p2"}), {}, "c2", false));
        QList<bool> loadingAtRequest;
        connect(m_backend.get(), &FakeBackend::requestReceived, provider.get(), [&](const RecordedRequest &request) {
            if (request.path == "/products/sync")
                loadingAtRequest.append(provider->isLoading());
        });
        // The event is just a signal to sync; the product itself comes with the delta queued
        // above.
        m_backend->pushToStreams("/products/events", "data: {\"id\":\"p2\"}\n\n");
        QTRY_COMPARE(idsOf(provider->allProducts()), (QStringList{"p1", "p2"}));
        QCOMPARE(loadingAtRequest, QList<bool>{false}); // silent
        QCOMPARE(cursorQuery(m_backend->requestsTo("GET", "/products/sync").last()), QStringLiteral("c1"));

        // A burst inside the window the first change opened: one sync when it ends, and it
        // brings the last change.
        m_backend->enqueue("GET", "/products/sync", syncPage(productsJson({"p3"}), {}, "c3", false));
        const int syncs = m_backend->count("GET", "/products/sync");
        QByteArray burst;
        for (int i = 0; i < 200; ++i)
            burst += "data: {\"id\":\"p3\"}\n\n";
        m_backend->pushToStreams("/products/events", burst);
        QTest::qWait(100);
        // The burst alone has started nothing, since the window opened by the first change has not
        // ended.
        QCOMPARE(m_backend->count("GET", "/products/sync"), syncs);
        m_timers->advance(RingGate::kWindow);
        QTRY_COMPARE(idsOf(provider->allProducts()), (QStringList{"p1", "p2", "p3"}));
        // Allows for a second sync to show up, so the count below proves that 200 events led to
        // one.
        QTest::qWait(50);
        QCOMPARE(m_backend->count("GET", "/products/sync"), syncs + 1);

        provider->stopLive();
        QVERIFY(!provider->isLive());
        // The server notices the closed connection a little later, so this polls, while isLive
        // turns false at once.
        QTRY_COMPARE(m_backend->openStreams("/products/events"), 0);
        provider->dispose();
        provider->startLive(); // a disposed provider stays off the stream
        QVERIFY(!provider->isLive());
    }

    void disposeEndsNotifications()
    {
        auto provider = loadedProvider(productsJson({"p1"}));
        m_backend->enqueue("GET", "/products/sync", syncPage(productsJson({"p2"}), {}, "c2", false).after(200));
        const ProductSyncRun run = provider->fetchProducts();
        // Matches nothing local, so a server search is now waiting on the timers when the provider
        // is disposed.
        provider->setSearchQuery("zz");
        // Attached after the search was set, so only notifications from dispose onward are
        // counted.
        QSignalSpy spy(provider.get(), &ProductProvider::changed);
        provider->dispose();
        // The run must still finish for those waiting on it, even though its result is no longer
        // announced.
        awaitTask(run.wait());
        // Past the one-second wait, when the search would have been sent.
        m_timers->advance(1500ms);
        QTest::qWait(50);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(m_backend->count("GET", "/products"), 0); // the pending search was cancelled
    }

    void aProviderGoneMidSyncIsHarmless()
    {
        m_backend->enqueue("GET", "/products/sync", syncPage(productsJson({"p1"}), {}, "c1", false).after(200));
        auto provider = makeProvider();
        const ProductSyncRun run = provider->fetchProducts();
        // Destroys the provider while its request is in flight. The handle in run lives on, and
        // waiting on it must end rather than hang or touch the destroyed object.
        provider.reset();
        awaitTask(run.wait());
        QVERIFY(run.isFinished());
    }
};

// Makes the main function with the application object whose event loop the network and the polling
// checks need. A class with Q_OBJECT defined in a .cpp file also needs its generated .moc included
// after it, as on the next line.
QTEST_MAIN(TestProductProvider)
#include "test_product_provider.moc"
