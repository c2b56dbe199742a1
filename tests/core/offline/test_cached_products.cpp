// The cached catalogue: local reads over the product cache, the server fallback of find and
// the single look-ups, delta refresh by cursor (paging, lost merges, the single flight), the
// debounced watch, and the decoded-catalogue index against the plain catalogue queries.
#include "await_task.h"
#include "counter_rig.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "shelf_product.h"

#include "core/db/app_database.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/offline/cached_products.h"
#include "domain/malformed_response.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

// Runs the product catalogue against a database in a temporary directory and a fake HTTP back-end,
// and checks three sides of a call: its answer, the row left in the database and the requests the
// back-end recorded. init() builds a new set of these for each test, cache() fills the stored
// list, and products() hands out a catalogue over both. A find or a look-up can start a refresh
// that runs on by itself, so tests wait for catalogueRefreshesEnded() before they count sync
// requests. The index tests take the plain list functions as the reference. The type is declared
// here because a fake answer travels through a test data column.
Q_DECLARE_METATYPE(tillora::testing::FakeResponse)

namespace {

const QString kGet = QStringLiteral("GET");
const QString kStore = QStringLiteral("st-1");
// The preference that names the active store. init() sets it, and some tests change or remove it
// while a catalogue is in use.
const QString kStoreKey = QStringLiteral("active_store_id");
// Routes are registered without the /api prefix that shows up in the raw path of a recorded
// request.
const QString kSync = QStringLiteral("/products/sync");
const QString kProducts = QStringLiteral("/products");

// An empty SKU argument leaves the SKU that shelfProduct chose, while a barcode left out means no
// barcode at all and not an empty one. Stock 10 and selling price 10 are the values later checks
// count from.
Product product(const QString &id, const QString &name, const QString &sku = {},
                std::optional<QString> barcode = std::nullopt, double stock = 10, qint64 threshold = 5)
{
    Product p = shelfProduct(kStore, id, name, stock, threshold);
    if (!sku.isEmpty())
        p.sku = sku;
    p.barcode = std::move(barcode);
    p.sellingPrice = 10;
    return p;
}

QJsonObject json(const Product &p)
{
    return p.toJson().toJsonValue().toObject();
}

CatalogFindOptions searching(const QString &text)
{
    CatalogFindOptions options;
    options.search = text;
    return options;
}

// Reads the ids from the raw text without the product decoder, so an element the decoder would
// skip still shows up here and a check on the stored row sees all that is in it.
QStringList idsIn(const QString &payloadJson)
{
    QStringList ids;
    for (const QJsonValue &v : QJsonDocument::fromJson(payloadJson.toUtf8()).array())
        ids.append(v.toObject().value(QStringLiteral("id")).toString());
    return ids;
}

// The stamp need not be a date: several tests use plain marks such as u0 or v.
QJsonObject cursor(const QString &id, const QString &updatedAt)
{
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("updatedAt"), updatedAt}};
}

// Builds one answer of the sync route. An undefined next leaves the cursor key out altogether,
// which is how a page without a cursor is told apart from one whose cursor is null.
QJsonObject deltaPage(const QList<Product> &changed, const QStringList &deleted, const QJsonValue &next, bool hasMore)
{
    QJsonArray products;
    for (const Product &p : changed)
        products.append(json(p));
    QJsonObject page{{QStringLiteral("changed"), products},
                     {QStringLiteral("deletedIds"), QJsonArray::fromStringList(deleted)},
                     {QStringLiteral("hasMore"), hasMore}};
    if (!next.isUndefined())
        page.insert(QStringLiteral("cursor"), next);
    return page;
}

// Keeps a copy of the options of each request and answers nullopt, so the request goes on to the
// back-end as if the step were not there. The copies show settings of the client that a test could
// not read from the received request.
class RecordingStep final : public Interceptor {
public:
    QCoro::Task<std::optional<ApiResponse>> onRequest(RequestOptions &options) override
    {
        seen.append(options);
        co_return std::nullopt;
    }
    QList<RequestOptions> seen;
};

} // namespace

// Qt Test calls init() and cleanup() around each test and each of its data rows, so database,
// back-end and client never carry over. Preferences, ApiClient and the running refresh are shared
// by the whole process and have to be put back by hand.
class TestCachedProducts : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataDir> m_dir;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    // Shared with the client it is added to, so the test can go on reading what was seen.
    std::shared_ptr<RecordingStep> m_recorder;
    std::unique_ptr<ReportedErrors> m_reported;

    // Returned by value, because catalogues over the same database share the decoded list. A
    // temporary lives until the end of the full expression, so awaitTask(products().find()) is
    // covered. A task kept beyond its statement needs a named catalogue.
    CachedProducts products() { return CachedProducts(m_db.get(), m_client.get()); }

    // Replaces the whole stored list of one store directly in the database. Without a cursor the
    // next refresh takes the row as having no starting point and fetches the full catalogue, so
    // tests of delta paging must pass one.
    void cache(const QList<Product> &list, std::optional<ProductCursor> at = std::nullopt,
               const QString &store = kStore)
    {
        QList<OrderedJson> rows;
        for (const Product &p : list)
            rows.append(p.toJson());
        awaitTask(m_db->saveProductCache(store, rows, at));
    }

    std::optional<ProductCacheData> row(const QString &store = kStore)
    {
        return awaitTask(m_db->loadProductCache(store));
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<TempDataDir>();
        m_clock = std::make_unique<ManualClock>();
        m_db = std::make_unique<AppDatabase>(m_dir->file(AppDatabase::kFileName));
        m_backend = std::make_unique<FakeBackend>();
        // The client below is built from the base URL, so the back-end is started before the URL
        // is read.
        QVERIFY(m_backend->start());
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        m_recorder = std::make_shared<RecordingStep>();
        m_client->addInterceptor(m_recorder);
        Preferences::shared().setString(kStoreKey, kStore);
        m_reported = std::make_unique<ReportedErrors>();
    }

    void cleanup()
    {
        // Comes first, while database, client and back-end still exist, because a refresh left
        // over from the test may still be using them. After it the objects go in the reverse order
        // of their dependence: the client before the back-end, the database before its directory.
        QVERIFY(settleCatalogue());
        m_reported.reset();
        m_client.reset();
        m_backend.reset();
        m_db.reset();
        m_clock.reset();
        m_dir.reset();
        Preferences::shared().remove(kStoreKey);
    }

    // --- decoding the stored list ---

    void decodeProductsSkipsWhatItCannotRead_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("ids");
        // Counts reports, not skipped elements: a list with two unreadable elements is still
        // reported once.
        QTest::addColumn<int>("reports");

        const QString a = QString::fromUtf8(QJsonDocument(json(product("a", "Apple"))).toJson());
        const QString b = QString::fromUtf8(QJsonDocument(json(product("b", "Bread"))).toJson());
        QJsonObject badName = json(product("x", "X"));
        // This element is an object and fails only when the product is read, while 17 and the
        // plain text fail earlier because they are no objects.
        badName.insert(QStringLiteral("name"), 5);
        const QString bad = QString::fromUtf8(QJsonDocument(badName).toJson());
        QTest::newRow("two products") << "[" + a + "," + b + "]" << QStringList{"a", "b"} << 0;
        QTest::newRow("empty list") << "[]" << QStringList{} << 0;
        QTest::newRow("an element that is no object") << "[" + a + ",17," + b + "]" << QStringList{"a", "b"} << 1;
        QTest::newRow("two unreadable elements, one report")
            << "[" + bad + "," + a + ",\"text\"]" << QStringList{"a"} << 1;
        QTest::newRow("not JSON") << "[{\"id\":" << QStringList{} << 1;
        // The text is a readable product, yet it gives nothing, because the outermost value has to
        // be a list.
        QTest::newRow("an object, not a list") << a << QStringList{} << 1;
    }

    void decodeProductsSkipsWhatItCannotRead()
    {
        QFETCH(QString, payload);
        QFETCH(QStringList, ids);
        QFETCH(int, reports);
        QCOMPARE(idsOf(decodeProducts(payload)), ids);
        QCOMPARE(m_reported->count(), reports);
    }

    void aBadElementKeepsTheRestAndTheStoredText()
    {
        cache({product("a", "Apple"), product("b", "Bread")});
        // An element the reader refuses, written behind the cache's back.
        QJsonObject broken = json(product("c", "Cheese"));
        // The patch stores the JSON it is given without reading it as a product, so a price that
        // is text gets into the row and is noticed only at the next read.
        broken.insert(QStringLiteral("sellingPrice"), QStringLiteral("cheap"));
        awaitTask(m_db->patchProductCache(kStore, OrderedJson::fromJsonValue(broken)));
        const QString stored = row()->payloadJson;

        // The read drops c from its answer and reports it once. The row keeps its text, so nothing
        // is lost by reading, and the server is not asked for a replacement.
        QCOMPARE(idsOf(awaitTask(products().allProducts())), (QStringList{"a", "b"}));
        QCOMPARE(m_reported->count(), 1);
        QCOMPARE(row()->payloadJson, stored);
        QCOMPARE(m_backend->requests().size(), 0);
    }

    // --- local reads ---

    void readsComeFromTheCacheOfTheActiveStore()
    {
        cache({product("a", "Cola", "SKU-1", "ABC123"), product("b", "Bread"), product("c", "Cola zero")});
        cache({product("z", "Other store")}, std::nullopt, QStringLiteral("st-2"));
        CachedProducts catalog = products();

        const CatalogPage page = awaitTask(catalog.find());
        // The page is ordered by name and not by place in the store: Bread, Cola, Cola zero gives
        // b, a, c.
        QCOMPARE(idsOf(page.products), (QStringList{"b", "a", "c"}));
        QCOMPARE(page.total, 3);
        // The search text is trimmed and compared without regard to case, so the padded COLA finds
        // both colas.
        QCOMPARE(idsOf(awaitTask(catalog.find(searching(QStringLiteral("  COLA ")))).products),
                 (QStringList{"a", "c"}));
        QCOMPARE(awaitTask(catalog.byId(QStringLiteral("b")))->name, QStringLiteral("Bread"));
        // This product is stored, but under st-2, and a look-up does not reach into another
        // store's list.
        QVERIFY(!awaitTask(catalog.byId(QStringLiteral("z"))));
        QCOMPARE(awaitTask(catalog.byBarcode(QStringLiteral(" abc123 ")))->id, QStringLiteral("a"));
        QCOMPARE(idsOf(awaitTask(catalog.search(QStringLiteral("o")))), (QStringList{"a", "c"}));
        QCOMPARE(idsOf(awaitTask(catalog.search(QStringLiteral("nothing")))), QStringList{});
        QCOMPARE(m_backend->requests().size(), 0); // never the server

        // The same catalogue object now answers from the other list, so the active store is looked
        // up at each call and not remembered from construction.
        Preferences::shared().setString(kStoreKey, QStringLiteral("st-2"));
        QCOMPARE(idsOf(awaitTask(catalog.allProducts())), QStringList{"z"});
    }

    // Names run against the ids: p0 is Tea 8 and p8 is Tea 0. The six kept are the first by name,
    // Tea 0 to Tea 5, which are p8 down to p3. Cutting before sorting would give p0 to p5 instead.
    void searchKeepsSixOfMany()
    {
        QList<Product> many;
        for (int i = 0; i < 9; ++i)
            many.append(product(QStringLiteral("p%1").arg(i), QStringLiteral("Tea %1").arg(8 - i)));
        cache(many);
        QCOMPARE(idsOf(awaitTask(products().search(QStringLiteral("tea")))),
                 (QStringList{"p8", "p7", "p6", "p5", "p4", "p3"}));
    }

    void withoutDatabaseOrStoreNothingIsReadOrWritten_data()
    {
        QTest::addColumn<bool>("database");
        QTest::newRow("no database") << false;
        QTest::newRow("no active store") << true;
    }

    void withoutDatabaseOrStoreNothingIsReadOrWritten()
    {
        QFETCH(bool, database);
        // Stored while the store is still active, so there is a product that a read or a removal
        // could wrongly reach in both rows.
        cache({product("a", "Apple")});
        if (database)
            Preferences::shared().remove(kStoreKey);
        CachedProducts catalog(database ? m_db.get() : nullptr, m_client.get());
        // Listens on the real database even in the row where the catalogue was given none, so a
        // write that got there by another way would be counted.
        QSignalSpy writes(m_db.get(), &AppDatabase::productCacheChanged);

        QCOMPARE(awaitTask(catalog.allProducts()), QList<Product>{});
        QVERIFY(!awaitTask(catalog.byId(QStringLiteral("a"))));
        QCOMPARE(awaitTask(catalog.search(QStringLiteral("a"))), QList<Product>{});
        awaitTask(catalog.upsert(product("b", "Bread")));
        awaitTask(catalog.remove(QStringLiteral("a")));
        awaitTask(catalog.patchFields({{QStringLiteral("a"), OrderedJson::object({{"stock", 1}})}}));
        QCOMPARE(writes.size(), 0);
        // Only the row without a database asks for a refresh. It ends with false and, as the next
        // check shows, without a request.
        if (!database)
            QCOMPARE(awaitTask(catalog.refresh()), false);
        QCOMPARE(m_backend->count(kGet, kSync), 0);
    }

    void writesGoToTheActiveStoresList()
    {
        cache({product("a", "Apple"), product("b", "Bread")});
        CachedProducts catalog = products();
        // Reading first matters: the edits below then have to reach the copy already in memory as
        // well as the row, or the second read would return the old list.
        QCOMPARE(awaitTask(catalog.allProducts()).size(), 2); // decoded and kept

        Product changed = product("a", "Apple (red)");
        awaitTask(catalog.upsert(changed));
        awaitTask(catalog.upsert(product("c", "Cheese")));
        awaitTask(catalog.remove(QStringLiteral("b")));
        // Only the named field changes. The rest of c stays as the upsert wrote it.
        awaitTask(catalog.patchFields({{QStringLiteral("c"), OrderedJson::object({{"stock", 3}})}}));

        const QList<Product> now = awaitTask(catalog.allProducts());
        QCOMPARE(idsOf(now), (QStringList{"a", "c"}));
        QCOMPARE(now.at(0).name, QStringLiteral("Apple (red)"));
        QCOMPARE(now.at(1).stock, 3.0);
        QCOMPARE(m_reported->count(), 0);
    }

    // Follows one decoded list through edits made directly on the database. Edits of single
    // products change the existing pool, and a write of the whole list puts a new pool in its
    // place, which the test tells apart by comparing addresses.
    void theDecodedListIsSharedAndPatchedInPlace()
    {
        cache({product("a", "Apple"), product("b", "Bread")});
        CachedProducts first = products();
        CachedProducts second = products();
        const auto pool = awaitTask(first.pool());
        QCOMPARE(awaitTask(second.pool()).get(), pool.get());
        const QList<Product> before = pool->products(); // a reader's copy stays what it was

        // Edits of single products reach the one decoded copy without reading it again.
        awaitTask(m_db->patchProductCache(kStore, product("c", "Cheese").toJson()));
        // The number is a difference and not a new stock: 10 with -1 gives the 9 checked below.
        awaitTask(m_db->patchProductStock(kStore, {{QStringLiteral("a"), -1.0}}));
        awaitTask(m_db->removeFromProductCache(kStore, QStringLiteral("b")));
        awaitTask(m_db->patchProductFields(kStore, {{QStringLiteral("c"), OrderedJson::object({{"name", "Brie"}})}}));
        QCOMPARE(awaitTask(second.pool()).get(), pool.get());
        QCOMPARE(idsOf(pool->products()), (QStringList{"a", "c"}));
        QCOMPARE(pool->products().at(0).stock, product("a", "Apple").stock - 1);
        QCOMPARE(idsOf(awaitTask(first.search(QStringLiteral("brie")))), QStringList{"c"});
        QCOMPARE(idsOf(before), (QStringList{"a", "b"}));
        // Decoding the row again must give the same products as the edited pool, and a pool built
        // from them must answer a query alike. This ties the edits in memory to what was written.
        const QList<Product> reread = decodeProducts(row()->payloadJson);
        QCOMPARE(pool->products(), reread);
        QCOMPARE(pool->query(10, QString()), CatalogPool(reread).query(10, QString()));

        // A product whose new text does not read leaves the copy, as a fresh read skips it.
        QJsonObject broken = json(product("a", "Apple"));
        broken.insert(QStringLiteral("sellingPrice"), QStringLiteral("cheap"));
        awaitTask(m_db->patchProductCache(kStore, OrderedJson::fromJsonValue(broken)));
        // c was untouched and stays. Only a, whose new text has a price that cannot be read,
        // leaves the pool, with one report.
        QCOMPARE(idsOf(pool->products()), QStringList{"c"});
        QCOMPARE(m_reported->count(), 1);

        // A whole-store write is read again.
        cache({product("d", "Dates")});
        const auto fresh = awaitTask(second.pool());
        // The test still holds the old pool, so its address cannot have been reused and different
        // addresses really mean a new pool.
        QVERIFY(fresh.get() != pool.get());
        QCOMPARE(idsOf(fresh->products()), QStringList{"d"});
    }

    // --- find and the server ---

    void findAsksTheServerWhenTheCacheCannotAnswer_data()
    {
        QTest::addColumn<bool>("filledCache");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("stockStatus");
        // An invalid QVariant stands for a filter that is not set, which differs from false: an
        // unset flag is missing from the query, while false is sent.
        QTest::addColumn<QVariant>("isLooseGood");
        QTest::addColumn<QVariant>("hasPromo");
        QTest::addColumn<QString>("query"); // as the server decoded it
        // Only a filled cache that misses a product the server has starts a refresh, since that
        // shows the cache is behind. With an empty cache find takes the server's page and starts
        // none.
        QTest::addColumn<bool>("refreshes");

        QTest::newRow("empty cache, defaults")
            << false << "" << int(StockStatusFilter::All) << QVariant() << QVariant() << "page=1&limit=50" << false;
        // The search is trimmed before it is sent, so the padded milk arrives as plain milk.
        QTest::newRow("empty cache, every filter")
            << false << " milk " << int(StockStatusFilter::Alerts) << QVariant(true) << QVariant(true)
            << "search=milk&stockStatus=alerts&isLooseGood=true&hasPromo=true&page=1&limit=50" << false;
        QTest::newRow("false flags are sent as false")
            << false << "" << int(StockStatusFilter::Low) << QVariant(false) << QVariant(false)
            << "stockStatus=low&isLooseGood=false&hasPromo=false&page=1&limit=50" << false;
        // Plus, ampersand and equals sign have a meaning of their own in a query string. Sent
        // unencoded, this text would arrive as a shorter search and a second parameter called tea.
        QTest::newRow("a search the cache misses, exactly encoded")
            << true << "C++ & tea=1" << int(StockStatusFilter::Out) << QVariant() << QVariant()
            << "search=C++ & tea=1&stockStatus=out&page=1&limit=50" << true;
    }

    void findAsksTheServerWhenTheCacheCannotAnswer()
    {
        QFETCH(bool, filledCache);
        QFETCH(QString, search);
        QFETCH(int, stockStatus);
        QFETCH(QVariant, isLooseGood);
        QFETCH(QVariant, hasPromo);
        QFETCH(QString, query);
        QFETCH(bool, refreshes);
        if (filledCache)
            cache({product("a", "Apple")});
        // An empty page without a cursor, so a refresh started by find has something to read and
        // changes nothing.
        m_backend->on(kGet, kSync, FakeResponse::json(deltaPage({}, {}, QJsonValue::Undefined, false)));
        m_backend->on(kGet, kProducts,
                      FakeResponse::json(QJsonObject{
                          {"data", QJsonArray{json(product("s", "Server milk"))}}, {"total", 1}, {"totalPages", 1}}));

        CachedProducts::FindOptions options;
        options.search = search;
        options.stockStatus = StockStatusFilter(stockStatus);
        if (isLooseGood.isValid())
            options.isLooseGood = isLooseGood.toBool();
        if (hasPromo.isValid())
            options.hasPromo = hasPromo.toBool();
        const CatalogPage page = awaitTask(products().find(options));
        QCOMPARE(idsOf(page.products), QStringList{"s"});

        const QList<RecordedRequest> sent = m_backend->requestsTo(kGet, kProducts);
        QCOMPARE(sent.size(), 1);
        QStringList items;
        // Joined in the order received, so the comparison also fixes the order of the parameters
        // and shows that no others are sent.
        for (const auto &[key, value] : sent.first().query.queryItems(QUrl::FullyDecoded))
            items.append(key + "=" + value);
        QCOMPARE(items.join('&'), query);
        // The refresh runs on after find has answered. Counting before it has ended could miss its
        // request.
        QVERIFY(catalogueRefreshesEnded());
        QCOMPARE(m_backend->count(kGet, kSync), refreshes ? 1 : 0);
    }

    // The counterpart of the row above that refreshes: when the server finds nothing either, the
    // miss is no sign that the cache is behind, and no sync request follows.
    void aServerMissDoesNotRefresh()
    {
        cache({product("a", "Apple")});
        m_backend->on(kGet, kProducts, FakeResponse::json(QJsonObject{{"data", QJsonArray()}, {"total", 0}}));
        const CatalogPage page = awaitTask(products().find(searching(QStringLiteral("zzz"))));
        QCOMPARE(page.total, 0);
        QVERIFY(catalogueRefreshesEnded());
        QCOMPARE(m_backend->count(kGet, kSync), 0);
    }

    // A search still reading the catalogue when its connection goes fails as if offline: it never
    // reaches the client that was freed meanwhile (a test's own client, dropped as the test ended,
    // crashed the next test).
    void aFindOutlivingItsClientFails()
    {
        CachedProducts catalogue = products();
        // A QCoro task starts at the call and hands control back at its first suspension, so the
        // client goes away in the middle of the find. The catalogue is a named variable because
        // the task still needs it after this statement.
        QCoro::Task<CatalogPage> finding = catalogue.find();
        m_client.reset();
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, awaitTask(std::move(finding)));
        // The find fails before anything is sent, and the failure is reported once.
        QCOMPARE(m_backend->count(kGet, kProducts), 0);
        QCOMPARE(m_reported->count(), 1);
    }

    void findWhenTheServerFails()
    {
        m_backend->on(kGet, kProducts, FakeResponse::error(500, QStringLiteral("BOOM"), QStringLiteral("down")));
        // Empty cache: the failure reaches the caller (the screen shows its error state).
        QVERIFY_THROWS_EXCEPTION(HttpClientError, awaitTask(products().find()));
        QCOMPARE(m_reported->count(), 1);

        // Filled cache: the local page, even when it is empty.
        cache({product("a", "Apple")});
        // The cache has no pear, so the server is asked and fails. The caller gets the local
        // result and no exception. An empty page still counts as one page, and the failure is
        // reported all the same, which brings the count to two.
        const CatalogPage page = awaitTask(products().find(searching(QStringLiteral("pear"))));
        QCOMPARE(page.total, 0);
        QCOMPARE(page.totalPages, 1);
        QCOMPARE(m_reported->count(), 2);
    }

    void readsTheServersPage_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QStringList>("ids");
        // Holds the five numbers in a fixed order. An empty list marks a row where reading the
        // page has to throw.
        QTest::addColumn<QList<int>>("numbers"); // total, totalPages, totalCount, low, out; empty: fails

        const QJsonObject a = json(product("a", "Apple"));
        // Fractions are cut off, so 41.9 becomes 41 and 2.7 becomes 2. The elements 3 and x are
        // passed over because they are no objects, and the total stays the server's own number,
        // whatever was skipped.
        QTest::newRow("everything") << QJsonValue(QJsonObject{{"data", QJsonArray{a, 3, "x"}},
                                                              {"total", 41.9},
                                                              {"totalPages", 3},
                                                              {"meta", QJsonObject{{"totalCount", 50},
                                                                                   {"lowStockCount", 4},
                                                                                   {"outOfStockCount", 2.7}}}})
                                    << QStringList{"a"} << QList<int>{41, 3, 50, 4, 2};
        QTest::newRow("nothing but an empty object")
            << QJsonValue(QJsonObject{}) << QStringList{} << QList<int>{0, 1, 0, 0, 0};
        // A total that is text falls back to 0 and a null totalPages to 1. That leniency does not
        // reach totalPages as text, which fails in a row below.
        QTest::newRow("odd values fall back")
            << QJsonValue(QJsonObject{
                   {"data", QJsonValue::Null}, {"total", "9"}, {"totalPages", QJsonValue::Null}, {"meta", "none"}})
            << QStringList{} << QList<int>{0, 1, 0, 0, 0};
        QTest::newRow("data that is no list")
            << QJsonValue(QJsonObject{{"data", "a"}}) << QStringList{} << QList<int>{};
        QTest::newRow("totalPages that is no number")
            << QJsonValue(QJsonObject{{"data", QJsonArray()}, {"totalPages", "2"}}) << QStringList{} << QList<int>{};
        // An object that does not read as a product fails the whole page, unlike the number and
        // the text in the first row, which are skipped.
        QTest::newRow("a product that does not read")
            << QJsonValue(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "a"}}}}}) << QStringList{} << QList<int>{};
        QTest::newRow("a body that is no object") << QJsonValue(QJsonArray{a}) << QStringList{} << QList<int>{};
    }

    void readsTheServersPage()
    {
        QFETCH(QJsonValue, body);
        QFETCH(QStringList, ids);
        QFETCH(QList<int>, numbers);
        m_backend->on(kGet, kProducts, FakeResponse::json(body));
        if (numbers.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(products().find()));
            QCOMPARE(m_reported->count(), 1);
            return;
        }
        const CatalogPage page = awaitTask(products().find());
        QCOMPARE(idsOf(page.products), ids);
        QCOMPARE((QList<int>{page.total, page.totalPages, page.meta.totalCount, page.meta.lowStockCount,
                             page.meta.outOfStockCount}),
                 numbers);
    }

    // --- single look-ups ---

    // A 12-digit code's sticker prints as EAN-13 with its check digit added: a scan of it finds the product,
    // in the cache and on the server, while a code stored with all 13 digits still comes first.
    void aScanOfATwelveDigitStickerFindsItsProduct()
    {
        cache({product("twelve", "Tea", "T-1", "123456789012"), product("thirteen", "Rice", "R-1", "4006381333931")});
        m_backend->on(kGet, kSync, FakeResponse::json(deltaPage({}, {}, QJsonValue::Undefined, false)));
        // Stands for a server that compares codes exactly: it knows the 12 digits and answers 404
        // to anything else, the 13-digit form included.
        m_backend->on(kGet, QStringLiteral("/products/by-barcode/:code"), [](const RecordedRequest &request) {
            if (request.params.value(QStringLiteral("code")) == QStringLiteral("555555555555"))
                return FakeResponse::json(json(product("server", "Soap", "S-1", "555555555555")));
            return FakeResponse::json(404, QJsonObject{{"code", "NOT_FOUND"}});
        });
        CachedProducts catalog = products();
        // The check digit of 123456789012 works out as follows: the digits in odd places add up to
        // 26, those in even places to 22, and 26 + 3 * 22 = 92, which needs 8 to reach the next
        // ten. So 1234567890128 is the same article.
        QCOMPARE(awaitTask(catalog.byBarcode(QStringLiteral("1234567890128")))->id, QStringLiteral("twelve"));
        QCOMPARE(awaitTask(catalog.byBarcode(QStringLiteral(" 1234567890128 ")))->id, QStringLiteral("twelve"));
        QCOMPARE(awaitTask(catalog.byBarcode(QStringLiteral("123456789012")))->id, QStringLiteral("twelve"));
        QVERIFY(!awaitTask(catalog.byBarcode(QStringLiteral("1234567890127")))); // not its check digit
        QVERIFY(!awaitTask(catalog.byBarcode(QStringLiteral("400638133393")))); // 12 digits never stand for 13
        QCOMPARE(awaitTask(catalog.resolveBarcode(QStringLiteral("1234567890128")))->id, QStringLiteral("twelve"));
        QCOMPARE(m_backend->requests().size(), 0);

        const QList<Product> both{product("short", "A", "A", "123456789012"), product("long", "B", "B", "1234567890128")};
        const CatalogPool pool(both);
        // The product with all 13 digits wins although the short one comes first in the list, so
        // the order of the list does not decide here. With the list cut to its first product, the
        // short one is found again. The pool and the plain function must agree on both.
        QCOMPARE(pool.byBarcode(QStringLiteral("1234567890128"))->id, QStringLiteral("long"));
        QCOMPARE(findByBarcode(both, QStringLiteral("1234567890128"))->id, QStringLiteral("long"));
        QCOMPARE(CatalogPool(both.mid(0, 1)).byBarcode(QStringLiteral("1234567890128"))->id, QStringLiteral("short"));
        QCOMPARE(findByBarcode(both.mid(0, 1), QStringLiteral("1234567890128"))->id, QStringLiteral("short"));

        // The server knows the product by its 12 digits only.
        QCOMPARE(awaitTask(catalog.resolveBarcode(QStringLiteral("5555555555550")))->id, QStringLiteral("server"));
        QList<RecordedRequest> lookups = m_backend->requests();
        // Finding a product on the server starts a refresh by itself, and its request may or may
        // not have arrived yet. Leaving sync requests out keeps the count of look-ups exact.
        lookups.removeIf([](const RecordedRequest &r) { return r.path == kSync; });
        // The full code is asked first and the 12 digits only after the 404. For 555555555555 the
        // sum is 30 + 3 * 30 = 120, so the check digit is 0 and the shorter form is allowed.
        QCOMPARE(lookups.size(), 2);
        QCOMPARE(lookups.at(0).rawPath, QStringLiteral("/api/products/by-barcode/5555555555550"));
        QCOMPARE(lookups.at(1).rawPath, QStringLiteral("/api/products/by-barcode/555555555555"));
        // A code with no 12-digit form asks once.
        QVERIFY(!awaitTask(catalog.resolveBarcode(QStringLiteral("5555555555551"))));
        lookups = m_backend->requests();
        lookups.removeIf([](const RecordedRequest &r) { return r.path == kSync; });
        // The record goes on growing through the test, so three means one request more than
        // before: a last digit of 1 does not fit, and no shorter form is tried.
        QCOMPARE(lookups.size(), 3);
        QVERIFY(catalogueRefreshesEnded());
    }

    void resolvesFromTheCacheThenTheServer_data()
    {
        QTest::addColumn<bool>("byBarcode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("rawPath"); // empty: no request
        QTest::addColumn<QJsonValue>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("found"); // id, empty for none
        QTest::addColumn<bool>("refreshes");

        const QJsonValue s = json(product("s/1", "Server soap"));
        QTest::newRow("id in the cache") << false << "a"
                                         << "" << QJsonValue() << 200 << "a" << false;
        QTest::newRow("barcode in the cache") << true << " ABC "
                                              << "" << QJsonValue() << 200 << "a" << false;
        // The slash inside the id has to travel as %2F. Sent as it is, it would split the id into
        // two path segments and name another route.
        QTest::newRow("id the server knows, one segment") << false << "s/1"
                                                          << "/api/products/s%2F1" << s << 200 << "s/1" << true;
        QTest::newRow("barcode the server knows, exactly encoded")
            << true << "C++ 1"
            << "/api/products/by-barcode/C%2B%2B%201" << s << 200 << "s/1" << true;
        QTest::newRow("not found") << false << "q"
                                   << "/api/products/q" << QJsonValue(QJsonObject{{"code", "NF"}}) << 404 << ""
                                   << false;
        // The answer comes with status 200, but a body without a usable id counts as not found,
        // and no refresh follows.
        QTest::newRow("an answer without an id")
            << true << "999"
            << "/api/products/by-barcode/999" << QJsonValue(QJsonObject{{"id", QJsonValue::Null}}) << 200 << ""
            << false;
        QTest::newRow("an answer that is no object")
            << false << "q"
            << "/api/products/q" << QJsonValue(QJsonArray{s}) << 200 << "" << false;
        // For this key and the two below no request is made. An empty segment would leave only the
        // path of the list, and dot segments are resolved away when a URL is normalised, so the
        // request could end at another route.
        QTest::newRow("empty id") << false << ""
                                  << "" << QJsonValue() << 200 << "" << false;
        QTest::newRow("dot id") << false << "."
                                << "" << QJsonValue() << 200 << "" << false;
        QTest::newRow("dot-dot barcode") << true << ".."
                                         << "" << QJsonValue() << 200 << "" << false;
    }

    void resolvesFromTheCacheThenTheServer()
    {
        QFETCH(bool, byBarcode);
        QFETCH(QString, key);
        QFETCH(QString, rawPath);
        QFETCH(QJsonValue, answer);
        QFETCH(int, status);
        QFETCH(QString, found);
        QFETCH(bool, refreshes);
        cache({product("a", "Apple", "A-1", "abc")});
        // The sync path fits this pattern too, so it gets an answer of its own on the next line.
        // Otherwise a refresh would be handed a single product.
        m_backend->on(kGet, QStringLiteral("/products/*"), FakeResponse::json(status, answer));
        m_backend->on(kGet, kSync, FakeResponse::json(deltaPage({}, {}, QJsonValue::Undefined, false)));

        CachedProducts catalog = products();
        const std::optional<Product> result =
            awaitTask(byBarcode ? catalog.resolveBarcode(key) : catalog.resolveId(key));
        QCOMPARE(result ? result->id : QString(), found);
        QVERIFY(catalogueRefreshesEnded());
        QList<RecordedRequest> lookups = m_backend->requests();
        lookups.removeIf([](const RecordedRequest &r) { return r.path == kSync; });
        QCOMPARE(lookups.size(), rawPath.isEmpty() ? 0 : 1);
        if (!rawPath.isEmpty())
            QCOMPARE(lookups.first().rawPath, rawPath);
        // A refresh follows when the server knew a product the cache lacked. A hit in the cache, a
        // miss on both sides and a refused key start none.
        QCOMPARE(m_backend->count(kGet, kSync), refreshes ? 1 : 0);
        QCOMPARE(m_reported->count(), 0); // a failed look-up is no error
    }

    // --- delta refresh ---

    void refreshPagesFromTheStoredCursorAndMerges()
    {
        // The stored cursor is where the first request starts. The first page brings c and a new a
        // and says there is more, and the second brings d and deletes b together with an id that
        // was never stored, which must do no harm.
        cache({product("a", "Apple"), product("b", "Bread")}, ProductCursor{"b", "2026-01-01T00:00:00Z"});
        m_backend->enqueue(kGet, kSync,
                           FakeResponse::json(deltaPage({product("c", "Cheese"), product("a", "Apple v2")}, {},
                                                        cursor("c", "2026-02-01T00:00:00Z"), true)));
        m_backend->enqueue(kGet, kSync,
                           FakeResponse::json(deltaPage({product("d", "Dates")}, {"b", "nope"},
                                                        cursor("d", "2026-03-01T00:00:00Z"), false)));
        QSignalSpy writes(m_db.get(), &AppDatabase::productCacheChanged);

        QVERIFY(awaitTask(products().refresh()));
        QCOMPARE(writes.size(), 1); // one merge for all pages

        const QList<RecordedRequest> pages = m_backend->requestsTo(kGet, kSync);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].query.queryItemValue("cursorUpdatedAt", QUrl::FullyDecoded),
                 QStringLiteral("2026-01-01T00:00:00Z"));
        QCOMPARE(pages[0].query.queryItemValue("cursorId", QUrl::FullyDecoded), QStringLiteral("b"));
        QCOMPARE(pages[1].query.queryItemValue("cursorUpdatedAt", QUrl::FullyDecoded),
                 QStringLiteral("2026-02-01T00:00:00Z"));
        QCOMPARE(pages[1].query.queryItemValue("cursorId", QUrl::FullyDecoded), QStringLiteral("c"));
        QCOMPARE(pages[1].header("x-store-id"), QByteArray("st-1"));
        // Checked on both pages through the recorded options: a sync answer taken from a response
        // cache could repeat an old page.
        for (const RequestOptions &options : m_recorder->seen)
            QVERIFY(options.extra.noCache);

        const std::optional<ProductCacheData> stored = row();
        // From a and b, the pages add c and d, replace a and delete b. The cursor stored with the
        // list is that of the last page, so the next run starts after d.
        QCOMPARE(idsIn(stored->payloadJson), (QStringList{"a", "c", "d"}));
        QCOMPARE(stored->cursor(), (std::optional<ProductCursor>(ProductCursor{"d", "2026-03-01T00:00:00Z"})));
        QCOMPARE(awaitTask(products().byId(QStringLiteral("a")))->name, QStringLiteral("Apple v2"));
        // Product keys keep their written order in the stored text.
        const QString first = stored->payloadJson.mid(1, stored->payloadJson.indexOf(QLatin1Char(',')));
        // The cut drops the opening bracket and ends with the first comma. For a list that starts
        // with id a the comma is at index 10, and the ten characters from index 1 are the id pair
        // with its brace and comma.
        QVERIFY2(first.startsWith(QStringLiteral("{\"id\":\"a\",")), qPrintable(first));
    }

    void aStoreWithoutCursorGetsTheWholeCatalogue()
    {
        cache({product("old", "Stale")}); // no cursor: replaced
        m_backend->on(kGet, kSync,
                      FakeResponse::json(deltaPage({product("x", "Xylitol")}, {}, cursor("x", "u1"), false)));
        QVERIFY(awaitTask(products().refresh()));
        // Nothing was stored to start from, so no cursor is sent and the answer counts as the full
        // list. That is why Stale goes although the page does not name it as deleted.
        QVERIFY(!m_backend->requestsTo(kGet, kSync).first().query.hasQueryItem("cursorId"));
        QCOMPARE(idsIn(row()->payloadJson), QStringList{"x"});
    }

    void pagingStops_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("storedCursorId");
        // A cursor that does not move would bring the same page for ever, so the run ends after
        // it. What the page changed is still merged.
        QTest::newRow("hasMore with the same cursor") << "same" << 1 << "k";
        QTest::newRow("hasMore without a cursor") << "none" << 1 << "k";
        // Only the JSON value true asks for another page. The text true ends the run, while its
        // cursor is taken as usual.
        QTest::newRow("hasMore that is not true") << "text" << 1 << "n1";
        QTest::newRow("at most 50 pages a run") << "endless" << 50 << "n50";
    }

    void pagingStops()
    {
        QFETCH(QString, kind);
        QFETCH(int, requests);
        QFETCH(QString, storedCursorId);
        cache({product("k", "Kept")}, ProductCursor{"k", "u0"});
        int served = 0;
        m_backend->on(kGet, kSync, [&](const RecordedRequest &) {
            ++served;
            const QString id = QStringLiteral("n%1").arg(served);
            // By default each page has a new product, a new cursor and a promise of more, which is
            // the endless server. The other kinds spoil one part of that page.
            QJsonObject page = deltaPage({product(id, id)}, {}, cursor(id, "u" + QString::number(served)), true);
            if (kind == "same")
                page.insert("cursor", cursor("k", "u0"));
            else if (kind == "none")
                page.remove("cursor");
            else if (kind == "text")
                page.insert("hasMore", "true");
            return FakeResponse::json(page);
        });
        QVERIFY(awaitTask(products().refresh()));
        QCOMPARE(served, requests);
        QCOMPARE(row()->cursorId, std::optional<QString>(storedCursorId));
        // The product kept from before plus one for each page: 2 where paging stops at once and 51
        // after fifty pages. Pages read before the stop are not thrown away.
        QCOMPARE(idsIn(row()->payloadJson).size(), 1 + requests);

        if (kind == "endless") { // the next run goes on from the 50th cursor
            QVERIFY(awaitTask(products().refresh()));
            // The first run made the requests 0 to 49, so index 50 is the first request of the
            // second run.
            QCOMPARE(m_backend->requestsTo(kGet, kSync).at(50).query.queryItemValue("cursorId", QUrl::FullyDecoded),
                     QStringLiteral("n50"));
        }
    }

    void aFailedRunChangesNothing_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<int>("reports");
        QTest::newRow("cursor id that is a number")
            << FakeResponse::json(
                   deltaPage({product("n", "New")}, {}, QJsonObject{{"id", 7}, {"updatedAt", "u"}}, false))
            << 1;
        // The cursor in this answer is readable. Storing it without the list it belongs to would
        // skip those changes for good, so the run has to be given up as a whole.
        QTest::newRow("changed that is no list")
            << FakeResponse::json(QJsonObject{{"changed", "x"}, {"cursor", cursor("n", "u")}}) << 1;
        QTest::newRow("deletedIds that is no list")
            << FakeResponse::json(QJsonObject{{"deletedIds", 3}, {"cursor", cursor("n", "u")}}) << 1;
        QTest::newRow("server error") << FakeResponse::error(503, QStringLiteral("DOWN"), QStringLiteral("down")) << 1;
        // Neither this row nor the next is an error. They bring no change and no new cursor, so
        // refresh answers false and writes nothing, which spares watchers a needless call.
        QTest::newRow("a body that is no object counts as empty") << FakeResponse::json(QJsonArray{1}) << 0;
        QTest::newRow("nothing new") << FakeResponse::json(deltaPage({}, {}, cursor("k", "u0"), false)) << 0;
    }

    void aFailedRunChangesNothing()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(int, reports);
        cache({product("k", "Kept")}, ProductCursor{"k", "u0"});
        const ProductCacheData before = *row();
        m_backend->on(kGet, kSync, answer);
        QSignalSpy writes(m_db.get(), &AppDatabase::productCacheChanged);

        QCOMPARE(awaitTask(products().refresh()), false);
        QCOMPARE(m_reported->count(), reports);
        QCOMPARE(writes.size(), 0);
        // Compares the whole row, the cursor included, so the next run will ask from the same
        // place again.
        QCOMPARE(*row(), before);
    }

    void callsDuringARunShareItAndAddOneMoreRun()
    {
        // The delay keeps the first run waiting for its answer while the other three calls are
        // made.
        m_backend->on(kGet, kSync,
                      FakeResponse::json(deltaPage({product("a", "A")}, {}, cursor("a", "u"), false)).after(100));
        CachedProducts catalog = products();
        QList<std::optional<bool>> results(4);
        // A coroutine made from a lambda reaches its captures through the lambda object, so
        // collect has to stay a named variable until the calls have ended.
        auto collect = [&](int i) -> QCoro::Task<void> { results[i] = co_await catalog.refresh(); };
        std::vector<QCoro::Task<void>> calls;
        for (int i = 0; i < 4; ++i)
            calls.push_back(collect(i));
        // The tasks began at their calls, so a run is already on its way here. The question is put
        // to the class and not to an object, because the single flight is shared between
        // catalogues.
        QVERIFY(CachedProducts::isRefreshing());
        QVERIFY(catalogueRefreshesEnded());
        QTRY_VERIFY(results[3].has_value());
        for (const auto &result : results)
            QCOMPARE(result, std::optional<bool>(true));
        QCOMPARE(m_backend->count(kGet, kSync), 2); // the first run, and one more for the joiners
    }

    void lostMergesRunAgainAtMostFiveTimes_data()
    {
        QTest::addColumn<bool>("firstApplies");
        QTest::addColumn<bool>("result");
        QTest::newRow("every run lost") << false << false;
        QTest::newRow("the first run merged") << true << true;
    }

    void lostMergesRunAgainAtMostFiveTimes()
    {
        QFETCH(bool, firstApplies);
        QFETCH(bool, result);
        cache({product("k", "Kept")}, ProductCursor{"k", "u0"});
        int served = 0;
        // Another writer moves the stored cursor while each page is on its way.
        m_backend->on(kGet, kSync, [&](const RecordedRequest &) {
            ++served;
            // Lets only the first merge through, and only in the row that asks for it. In all
            // other cases the stored cursor has moved before the page is merged, so the merge
            // finds a cursor it did not start from and is refused.
            if (!(firstApplies && served == 1)) {
                // The save starts at this call and goes on without being awaited. The handler must
                // return a response, so it cannot wait, and the delayed answer gives the save time
                // to finish first.
                QCoro::Task<void> moved = m_db->saveProductCache(kStore, {product("k", "Kept").toJson()},
                                                                 ProductCursor{"k", "moved" + QString::number(served)});
                Q_UNUSED(moved)
            }
            const QString id = QStringLiteral("n%1").arg(served);
            return FakeResponse::json(deltaPage({product(id, id)}, {}, cursor(id, "v"), false)).after(100);
        });
        CachedProducts catalog = products();
        QCoro::Task<bool> first = catalog.refresh();
        if (firstApplies) {
            // A call during the first run asks for one more, which then keeps getting lost.
            QCoro::Task<bool> joined = catalog.refresh();
            Q_UNUSED(joined)
        }
        // One merge that went through makes the answer true, even though the runs after it were
        // all lost.
        QCOMPARE(awaitTask(std::move(first)), result);
        // The limit counts all runs together: five lost ones in the first row, and one merged plus
        // four lost ones in the second. Without it, a steady writer would keep the refresh going
        // for ever.
        QCOMPARE(served, 5);
    }

    // --- watching ---

    void watchCallsOnceAfterABurst()
    {
        cache({product("a", "Apple")});
        ManualTimers timers;
        int calls = 0;
        CatalogWatch watch = products().watch([&] { ++calls; }, timers);
        QVERIFY(watch.isActive());
        // Each write starts the wait again. The last one is made at 180 ms and the loop ends at
        // 200, so 279 ms more makes 299 since that write. A wait counted from the first write
        // would have ended long before, and the check for 0 calls would fail.
        for (int i = 0; i < 10; ++i) { // ten writes within 200 ms
            awaitTask(m_db->patchProductCache(kStore, product(QString::number(i), "P").toJson()));
            timers.advance(20ms);
        }
        QCOMPARE(calls, 0);
        timers.advance(279ms);
        QCOMPARE(calls, 0);
        timers.advance(1ms); // 300 ms after the last write
        QCOMPARE(calls, 1);
        timers.advance(10s);
        QCOMPARE(calls, 1);

        // Leaves a wait running on purpose, so the cancel has something to stop. The count of
        // active timers shows it is gone, and the write after it must not start another.
        awaitTask(m_db->patchProductCache(kStore, product("z", "Z").toJson()));
        watch.cancel();
        QVERIFY(!watch.isActive());
        QCOMPARE(timers.activeCount(), 0);
        awaitTask(m_db->patchProductCache(kStore, product("y", "Y").toJson()));
        timers.advance(1s);
        QCOMPARE(calls, 1);
    }

    void watchWithoutDatabaseIsInactive()
    {
        // Without a database there are no changes to hear of, so the watch is inactive from the
        // start.
        CatalogWatch watch = CachedProducts(nullptr).watch([] {});
        QVERIFY(!watch.isActive());
    }

    // --- the index against the plain queries ---

    void theIndexAnswersAsThePlainQueries()
    {
        // Pairs that differ in case or accent, and letters whose case change alters the length:
        // the capital of ß is SS, and İ becomes i with a separate dot when lowered. Places in the
        // lowered text then no longer match places in the name.
        QStringList names{"Éclair",  "éclair", "ECLAIR", "Straße", "STRASSE", "İzmir", "izmir", "Cola",
                          "cola 2L", "Çay",    "ÇAY",    "Ölmez",  "tea",     "Tea",   "",      "Ω omega"};
        names.append(QStringLiteral("nul") + QChar(0) + QStringLiteral("in a name")); // the index's separator
        QList<Product> list;
        // A fixed seed gives the same list on each run, so a failure can be repeated.
        QRandomGenerator random(20260115);
        for (int i = 0; i < 400; ++i) {
            const QString name = names.at(i % names.size()) + (i % 3 ? QString() : QStringLiteral(" %1").arg(i));
            std::optional<QString> barcode;
            // Every fourth product has no barcode. Of the others, those at multiples of 5 start
            // with an accented capital and those at multiples of 7 end in a space, so trimming and
            // case both matter for the look-up.
            if (i % 4 != 0)
                barcode = (i % 5 ? QStringLiteral("Ab") : QStringLiteral("ÉB")) + QString::number(i % 37) +
                          (i % 7 ? QString() : QStringLiteral(" "));
            // The 400 products share 350 ids, so p0 to p49 occur twice. Stock runs from -2 to 9
            // and the threshold from 0 to 5, which covers negative, empty, low and ample stock.
            Product p = product(QStringLiteral("p%1").arg(i % 350), name, QStringLiteral("Sku-%1").arg(i % 11), barcode,
                                double(int(random.bounded(12)) - 2), qint64(random.bounded(6)));
            p.isLooseGood = i % 6 == 0;
            if (i % 5 == 0)
                p.promoPrice = 8;
            list.append(p);
        }
        const CatalogPool pool(list);
        QStringList searches{"",   " ",  "é",  "É",   "ecl", "ÉCL", "ss",  "ß",     "i̇z", "iz",
                             "İz", "ça", "ÇA", "sku", "-1",  "ab1", "éb3", "omega", "zz", "ta"};
        searches.append({"12", "3 ", "-"}); // no letters: a hit in the lowered barcode is one in the stored
        searches.append(QString(QChar(0)));                         // the index's own separator
        searches.append(QStringLiteral("sku-1") + QChar(0) + "ab"); // would span two fields
        for (const QString &search : searches) {
            for (int status = 0; status < 4; ++status) {
                for (const std::optional<bool> &flag :
                     {std::optional<bool>(), std::optional<bool>(true), std::optional<bool>(false)}) {
                    for (int page : {0, 1, 3}) {
                        // The promotion filter is set to the opposite of the loose-goods flag, so
                        // the two cannot be mixed up unnoticed. Page 0 lies before the first page
                        // and must be treated as the plain query treats it.
                        const CatalogFilter filter{StockStatusFilter(status), flag,
                                                   flag ? std::optional<bool>(!*flag) : std::nullopt, page};
                        QCOMPARE(pool.query(7, search, filter), queryCatalog(list, 7, search, filter));
                    }
                }
            }
        }
        // The sale screen's search: the typed text lower-cased but not trimmed, against the
        // lower-cased name and SKU and the barcode as stored.
        for (const QString &search : searches) {
            const QString q = search.toLower();
            QList<qsizetype> plain;
            // Collects places in the list, in rising order, since matchesAsTyped answers with
            // places and not with products. The barcode is not lowered, so typing ab1 does not
            // find a stored Ab1.
            for (qsizetype i = 0; i < list.size(); ++i) {
                const Product &p = list.at(i);
                if (p.name.toLower().contains(q) || p.sku.toLower().contains(q) || (p.barcode && p.barcode->contains(q)))
                    plain.append(i);
            }
            QCOMPARE(pool.matchesAsTyped(q), plain);
        }
        for (const QString &code : QStringList{"ab1", " AB1 ", "éb5", "ÉB5", "ab0 ", "Ab0", "", "  ", "zz", "ab36"}) {
            const std::optional<Product> indexed = pool.byBarcode(code);
            const std::optional<Product> plain = findByBarcode(list, code);
            QCOMPARE(indexed.has_value(), plain.has_value());
            // Both sides are known to agree on whether there is a product, and only then may the
            // optionals be read: an empty one must not be dereferenced.
            if (plain)
                QCOMPARE(*indexed, *plain);
        }
        // The id p3 is held by the products at 3 and 353, and the earlier one has to win.
        QCOMPARE(*pool.byId(QStringLiteral("p3")), list.at(3)); // the first of a repeated id
    }

    void editsInPlaceAnswerAsAFreshPool()
    {
        // Random replacements (same keys, new name, new barcode), additions and removals, each
        // checked against a pool built from the edited list.
        QRandomGenerator random(20261216);
        const QStringList names{"Tea", "tea", "Cola", "Éclair", "Bread", "bread", "Ω", ""};
        // Draws from a few names and nine barcodes, so many products are equal in one of them. An
        // edit then has to keep the order of ties and the right first holder of a barcode.
        const auto make = [&](int id) {
            std::optional<QString> barcode;
            if (random.bounded(4) != 0)
                barcode = QStringLiteral("Ab%1").arg(random.bounded(9));
            return product(QStringLiteral("p%1").arg(id), names.at(int(random.bounded(names.size()))),
                           QStringLiteral("S%1").arg(random.bounded(5)), barcode, double(int(random.bounded(8)) - 2),
                           qint64(random.bounded(4)));
        };
        QList<Product> list;
        for (int i = 0; i < 60; ++i)
            list.append(make(i));
        CatalogPool pool(list);
        // Ids p0 to p59 are taken. Counting on from 60 and never reusing a number keeps the ids of
        // the list unique.
        int nextId = 60;
        for (int round = 0; round < 300; ++round) {
            QList<CatalogChange> changes;
            const quint64 before = pool.revision();
            // Stays true only while each change of the round is a stock change, the one kind the
            // pool must be able to describe by places.
            bool stockOnly = true;
            QList<qsizetype> restocked;
            // The bound is drawn again at each turn. k = 0 always passes, k = 1 needs a draw of 1
            // or 2 and k = 2 a draw of 2, so a round has one to three changes.
            for (int k = 0; k < 1 + int(random.bounded(3)); ++k) {
                const int kind = int(random.bounded(4));
                // Worked out before the list is edited: with an empty list the turn becomes an
                // addition, whatever kind was drawn.
                stockOnly = stockOnly && kind == 2 && !list.isEmpty();
                if (kind == 0 || list.isEmpty()) {
                    Product added = make(nextId++);
                    list.append(added);
                    changes.append({added.id, added});
                } else {
                    // Two changes of one round may hit the same product, so the pool has to apply
                    // them in the order given.
                    const qsizetype at = qsizetype(random.bounded(int(list.size())));
                    if (kind == 1) {
                        // A change without a product stands for a removal.
                        changes.append({list.at(at).id, std::nullopt});
                        list.removeAt(at);
                    } else {
                        Product changed = kind == 2 ? list.at(at).withStock(list.at(at).stock + 1) : make(0);
                        // make(0) gives the id p0, which would name the wrong product, so the id
                        // of the replaced one is put back.
                        changed.id = list.at(at).id;
                        if (kind == 2)
                            restocked.append(at);
                        list[at] = changed;
                        changes.append({changed.id, changed});
                    }
                }
            }
            // Removing an id the pool does not hold must do nothing. It is part of each round, so
            // it must not spoil the answer about changes in place either.
            changes.append({QStringLiteral("unknown"), std::nullopt});
            pool.apply(changes);
            const CatalogPool fresh(list);
            QCOMPARE(pool.products(), list);
            // A reader that keeps results learns which places a stock change touched; after
            // anything else it reads everything again.
            QVERIFY(pool.revision() > before);
            const std::optional<QList<qsizetype>> inPlace = pool.changedInPlaceSince(before);
            if (stockOnly) {
                QVERIFY(inPlace);
                // Compared as sets, because one product may have been restocked twice in a round
                // and the order of the places does not matter.
                QCOMPARE(QSet<qsizetype>(inPlace->cbegin(), inPlace->cend()),
                         QSet<qsizetype>(restocked.cbegin(), restocked.cend()));
            }
            // An empty list says that nothing has changed since, while nullopt would tell the
            // reader to read everything again.
            QCOMPARE(pool.changedInPlaceSince(pool.revision()), std::optional(QList<qsizetype>()));
            for (const QString &typed : {QStringLiteral("tea"), QStringLiteral("ab"), QStringLiteral("s")})
                QCOMPARE(pool.matchesAsTyped(typed), fresh.matchesAsTyped(typed));
            for (const QString &search : {QString(), QStringLiteral("tea"), QStringLiteral("s1"),
                                          QStringLiteral("ab3"), QStringLiteral("ω"), QStringLiteral("a")}) {
                const CatalogFilter filter{StockStatusFilter(round % 4), std::nullopt, std::nullopt, 1 + round % 3};
                QCOMPARE(pool.query(9, search, filter), fresh.query(9, search, filter));
            }
            // Nine barcodes over the whole list leave many with several holders, so this fails if
            // an edit or a removal leaves the index pointing at the wrong one.
            for (int b = 0; b < 9; ++b) {
                const QString code = QStringLiteral("ab%1").arg(b);
                QCOMPARE(pool.byBarcode(code), findByBarcode(list, code));
            }
            for (const Product &p : std::as_const(list))
                QCOMPARE(pool.byId(p.id), std::optional(p));
        }

        // A change to what the pool already holds is none; a reader too far behind reads again.
        const quint64 settled = pool.revision();
        // Hands the pool the product it already has. The revision must not move, or readers would
        // throw away results that still hold.
        pool.apply({{list.at(0).id, list.at(0)}});
        QCOMPARE(pool.revision(), settled);
        for (int i = 0; i < 5000; ++i)
            pool.apply({{list.at(0).id, list.at(0).withStock(double(i + 100))}});
        // One step back is still known exactly: place 0 was touched. From before the 5000 changes
        // the pool answers nullopt, so its record of past changes has a limit and a reader must be
        // ready for that answer.
        QCOMPARE(pool.changedInPlaceSince(pool.revision() - 1), std::optional(QList<qsizetype>{0}));
        QCOMPARE(pool.changedInPlaceSince(settled), std::nullopt);
    }

    void severalThreadsGiveTheSameAnswers()
    {
        // Large enough to be split between threads; many equal names, so ties must keep their order.
        QJsonArray stored;
        QList<Product> list;
        // 20000 products share 15000 ids, 97 names and 500 barcodes, so parts sorted by different
        // threads contain many ties where they are joined.
        for (int i = 0; i < 20000; ++i) {
            Product p = product(QStringLiteral("p%1").arg(i % 15000), QStringLiteral("Item %1").arg(i % 97),
                                QStringLiteral("S%1").arg(i), QStringLiteral("B%1").arg(i % 500), double(i % 9 - 1));
            p.sellingPrice = i; // tells apart products with equal name and id
            list.append(p);
            stored.append(json(p));
            // True for i = 17, 5017, 10017 and 15017, which makes the four skipped elements. The
            // first is added after the products 0 to 17, so it stands at index 18, the number
            // named in the reported problem below.
            if (i % 5000 == 17)
                stored.append(QStringLiteral("not a product"));
        }
        const QByteArray text = QJsonDocument(stored).toJson(QJsonDocument::Compact);
        const DecodedProducts one = decodeProductList(text, 1);
        // The second argument is the number of threads. The result with four must equal that with
        // one in products, order, skipped count and first problem.
        const DecodedProducts four = decodeProductList(text, 4);
        QCOMPARE(four.products, one.products);
        QCOMPARE(four.products, list);
        QCOMPARE(four.skipped, 4);
        QCOMPARE(four.firstProblem, one.firstProblem);

        // Row by row, as the database hands them over (a damaged row among them, and the last
        // batch only partly filled): the same products in the same order, the bad rows skipped;
        // also when told the count first, or a count that is wrong either way (no count, the
        // rows, fewer, more).
        const qsizetype rowCount = stored.size();
        for (const qsizetype expected : {qsizetype(0), rowCount, rowCount - 3000, rowCount + 10})
        for (const int threads : {1, 4}) {
            ProductStreamDecoder streaming(threads);
            // The count is a hint and not a promise: none, the right one, 3000 too few and 10 too
            // many must all give the same list.
            streaming.expect(expected);
            // The text elements cannot be rows by themselves, so a row cut off in the middle takes
            // their place and keeps the places of the bad rows the same.
            for (const QJsonValue &element : std::as_const(stored))
                streaming.add(element.isObject() ? QJsonDocument(element.toObject()).toJson(QJsonDocument::Compact)
                                                 : QByteArray("{\"id\":\"cut"));
            const DecodedProducts rows = streaming.finish();
            // The message names the combination, because the same check runs for each expected
            // count with each number of threads.
            QVERIFY2(rows.products == list, qPrintable(QStringLiteral("expected %1, threads %2").arg(expected).arg(threads)));
            QCOMPARE(rows.skipped, 4);
            QCOMPARE(rows.firstProblem, QStringLiteral("element 18: the element is not JSON"));
        }
        ProductStreamDecoder abandoned(4); // gone before finish: its helpers end with it
        abandoned.expect(rowCount);
        abandoned.add(QJsonDocument(json(list.first())).toJson());

        const CatalogPool pool(list, 4);
        for (const QString &search :
             {QString(), QStringLiteral("item 1"), QStringLiteral("b4"), QStringLiteral("s19")}) {
            // At 25 a page, page 400 starts at match 9975, deep in the full list. For a narrow
            // search such as item 1 it lies past the end, and the pool must then answer like the
            // plain query.
            for (int page : {1, 7, 400}) {
                const CatalogFilter filter{StockStatusFilter::Alerts, std::nullopt, std::nullopt, page};
                QCOMPARE(pool.query(25, search, filter), queryCatalog(list, 25, search, filter));
                QCOMPARE(pool.query(25, search), queryCatalog(list, 25, search));
            }
        }
        // Forty products carry the barcode B499. The comparison includes the selling price, which
        // equals the place in the list, so finding any but the first of them fails.
        QCOMPARE(*pool.byBarcode(QStringLiteral("b499")), *findByBarcode(list, QStringLiteral("b499")));
    }

    // --- the demo back-end ---

    void refreshesFromTheDemoShop()
    {
        seedDemoShop(*m_backend);
        // ApiClient is given the test's own client and a token, and both are shared by the
        // process. That is why this test undoes them at its end.
        ApiClient::initialize(*m_client, [] {});
        ApiClient::setSessionToken(DemoShop::token());
        Preferences::shared().setString(kStoreKey, QStringLiteral("st-demo-main"));
        CachedProducts catalog = products();

        QVERIFY(awaitTask(catalog.refresh()));
        QCOMPARE(m_backend->count(kGet, kSync), 2); // four products a page
        QCOMPARE(awaitTask(catalog.allProducts()).size(), DemoShop::products().size());
        QCOMPARE(awaitTask(catalog.refresh()), false); // nothing new since the cursor
        QCOMPARE(awaitTask(catalog.byBarcode(QStringLiteral("5012345678900")))->id, QStringLiteral("p-tea-200"));

        awaitTask(catalog.remove(QStringLiteral("p-soap")));
        // The removal above touched only the local list. The shop still has the soap, so the
        // look-up goes on to the server and finds it there.
        QCOMPARE(awaitTask(catalog.resolveId(QStringLiteral("p-soap")))->name, QStringLiteral("Bath soap"));
        QCOMPARE(awaitTask(catalog.resolveBarcode(QStringLiteral("8901234567892")))->id, QStringLiteral("p-soap"));
        QVERIFY(!awaitTask(catalog.resolveBarcode(QStringLiteral("0000"))));
        // A look-up answered by the server may have left a refresh running, and it must end before
        // the shared state is cleared.
        QVERIFY(catalogueRefreshesEnded());
        ApiCacheManager::instance().clear();
        // ApiClient was set up with m_client, so it is reset here, before cleanup() frees that
        // client.
        ApiClient::resetForTests();
    }
};

QTEST_GUILESS_MAIN(TestCachedProducts)
#include "test_cached_products.moc"
