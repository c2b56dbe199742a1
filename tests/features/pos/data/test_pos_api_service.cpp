// The sale screen's REST client against the fake back-end: what goes on the wire, how answers
// are read, and which failures reach the caller.
#include "../pos_test_util.h"
#include "api_fixture.h"
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "domain/malformed_response.h"
#include "features/pos/data/pos_api_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

// Sends each call of the client to a fake server and checks both ends: the recorded request and
// the value or exception that comes back. A test first registers an answer for a method and path,
// then awaits the call. Lists, pages and writes let their failures through to the caller, while
// lookups of a single product turn them into an empty result and a reported error. The metatype
// declared here lets lookups_data() keep whole answers in a table column.
Q_DECLARE_METATYPE(tillora::testing::FakeResponse)

class TestPosApiService : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    std::unique_ptr<PosApiService> m_api;

private slots:
    // The server has to be running before the service is built on its client; cleanup() goes the
    // other way and drops the service before the server stops.
    void init()
    {
        QVERIFY(m_server.start());
        m_api = std::make_unique<PosApiService>(m_server.client());
    }

    void cleanup()
    {
        m_api.reset();
        m_server.stop();
    }

    void syncPageRequestAndAnswer()
    {
        m_server.backend().on("GET", "/products/sync",
                              FakeResponse::json(QJsonObject{
                                  {"changed", QJsonArray{productJson("p1")}},
                                  {"deletedIds", QJsonArray{"p9"}},
                                  {"cursor", QJsonObject{{"updatedAt", "2025-06-01T08:00:00.000Z"}, {"id", "p1"}}},
                                  {"hasMore", true}}));
        // Without a cursor the request has no query at all, which asks for the catalogue from its
        // start.
        const ProductSyncPage first = awaitTask(m_api->syncProductsPage(std::nullopt));
        QCOMPARE(first.changed.size(), 1);
        QCOMPARE(first.deletedIds, QStringList{"p9"});
        QVERIFY(first.cursor.has_value());
        QCOMPARE(first.cursor->id, QStringLiteral("p1"));
        QCOMPARE(first.cursor->updatedAt, QStringLiteral("2025-06-01T08:00:00.000Z"));
        QVERIFY(first.hasMore);

        // The id contains the character that separates query parameters. Sent raw, it would cut
        // the cursor off after the "a".
        awaitTask(m_api->syncProductsPage(ProductSyncCursor{"a&b", "2025-06-01T08:00:00.000Z"}));
        const QList<RecordedRequest> sent = m_server.backend().requestsTo("GET", "/products/sync");
        // Both reached the server: the response cache is bypassed.
        QCOMPARE(sent.size(), 2);
        QVERIFY(sent[0].query.isEmpty());
        QCOMPARE(queryText(sent[1]), QStringLiteral("cursorUpdatedAt=2025-06-01T08:00:00.000Z&cursorId=a&b"));
        // The joined text above looks the same whether or not the & was escaped; reading the one
        // parameter back shows that it arrived whole.
        QCOMPARE(sent[1].query.queryItemValue("cursorId", QUrl::FullyDecoded), QStringLiteral("a&b"));
    }

    void syncPageDefaults()
    {
        // The cursor is an explicit null and the other fields are absent. Both are read as the end
        // of the catalogue: empty lists, no cursor and no more pages.
        m_server.backend().on("GET", "/products/sync", FakeResponse::json(QJsonObject{{"cursor", QJsonValue()}}));
        const ProductSyncPage page = awaitTask(m_api->syncProductsPage(std::nullopt));
        QVERIFY(page.changed.isEmpty());
        QVERIFY(page.deletedIds.isEmpty());
        QVERIFY(!page.cursor);
        QVERIFY(!page.hasMore);

        // Registering the route again replaces the answer. Missing fields have defaults, but an
        // array where an object belongs is refused as malformed.
        m_server.backend().on("GET", "/products/sync", FakeResponse::json(QJsonArray{}));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(m_api->syncProductsPage(std::nullopt)));
    }

    // The loose column has three states: an invalid QVariant means no filter, and true and false
    // are both sent. The last row shows that false is written out and not treated as absent.
    void productListQuery_data()
    {
        QTest::addColumn<QVariant>("loose");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("query");
        QTest::newRow("plain") << QVariant() << ""
                               << "sortBy=popular&limit=100&page=1";
        QTest::newRow("search") << QVariant() << "C++ tea"
                                << "sortBy=popular&limit=100&page=1&search=C++ tea";
        QTest::newRow("loose") << QVariant(true) << ""
                               << "sortBy=popular&limit=100&page=1&isLooseGood=true";
        QTest::newRow("both") << QVariant(false) << "ri"
                              << "sortBy=popular&limit=100&page=1&search=ri&isLooseGood=false";
    }

    void productListQuery()
    {
        QFETCH(QVariant, loose);
        QFETCH(QString, search);
        QFETCH(QString, query);
        m_server.backend().on(
            "GET", "/products",
            FakeResponse::json(QJsonObject{{"data", QJsonArray{productJson("p1"), productJson("p2")}}}));
        // Keeps "not given" apart from false, since QVariant::toBool() alone would turn an invalid
        // value into false.
        const std::optional<bool> looseFlag = loose.isValid() ? std::optional<bool>(loose.toBool()) : std::nullopt;
        const QList<Product> products = awaitTask(m_api->getProducts(looseFlag, search));
        QCOMPARE(products.size(), 2);
        QCOMPARE(products[1].id, QStringLiteral("p2"));
        QCOMPARE(queryText(m_server.backend().requestsTo("GET", "/products").last()), query);
        // A raw + in a query is commonly read as a space, which would turn the search into "C
        // tea". The text compared above cannot show the difference, so the encoded form must
        // contain %2B twice.
        if (search.contains('+'))
            QVERIFY(m_server.backend()
                        .requestsTo("GET", "/products")
                        .last()
                        .query.toString(QUrl::FullyEncoded)
                        .contains("C%2B%2B"));
    }

    // A server error, a refused read and a refused write all surface as the same exception type,
    // so one handler in the caller covers them.
    void failuresReachTheCaller()
    {
        m_server.backend().on("GET", "/products", FakeResponse::error(500, "BOOM", "down"));
        QVERIFY_THROWS_EXCEPTION(HttpClientError, awaitTask(m_api->getProducts(std::nullopt, "x")));
        m_server.backend().on("GET", "/customers", FakeResponse::error(403, "NOPE", "no"));
        QVERIFY_THROWS_EXCEPTION(HttpClientError, awaitTask(m_api->searchCustomers("")));
        m_server.backend().on("POST", "/customers", FakeResponse::error(400, "BAD", "bad"));
        QVERIFY_THROWS_EXCEPTION(HttpClientError,
                                 awaitTask(m_api->createCustomer(OrderedJson::object({{"name", "A"}}))));
    }

    // Each row gives the key, the server's answer, the path expected on the wire, whether a
    // product comes back and how many errors are reported.
    void lookups_data()
    {
        QTest::addColumn<bool>("byBarcode");
        QTest::addColumn<QString>("key");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("rawPath"); // empty: nothing may be sent
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("reported");
        const FakeResponse product = FakeResponse::json(productJson("p/1"));
        // The slash in the key is escaped as %2F; left raw, it would split the id into two path
        // segments and address another route.
        QTest::newRow("id") << false << "p/1" << product << "/api/products/p%2F1" << true << 0;
        QTest::newRow("barcode segment") << true << "A/B 1" << product << "/api/products/by-barcode/A%2FB%201" << true
                                         << 0;
        // An object whose id is null means there is no such product. It gives an empty result and,
        // unlike the 404 below, reports no error.
        QTest::newRow("null id") << false << "p1" << FakeResponse::json(QJsonObject{{"id", QJsonValue()}})
                                 << "/api/products/p1" << false << 0;
        QTest::newRow("not found") << true << "123" << FakeResponse::error(404, "NOT_FOUND", "none")
                                   << "/api/products/by-barcode/123" << false << 1;
        // The answer has an id but nothing else a product needs, so reading it fails; the lookup
        // reports that once and returns nothing.
        QTest::newRow("malformed") << false << "p1" << FakeResponse::json(QJsonObject{{"id", "p1"}})
                                   << "/api/products/p1" << false << 1;
        // As a path segment ".." would mean the parent path, and an empty key would leave the
        // segment out. Both are stopped before sending and reported once, although the server has
        // a good answer ready.
        QTest::newRow("dot-dot refused") << false << ".." << product << "" << false << 1;
        QTest::newRow("empty refused") << true << "" << product << "" << false << 1;
    }

    void lookups()
    {
        QFETCH(bool, byBarcode);
        QFETCH(QString, key);
        QFETCH(FakeResponse, answer);
        QFETCH(QString, rawPath);
        QFETCH(bool, found);
        QFETCH(int, reported);
        // The wildcard answers ids and barcodes alike, so one registration serves both kinds of
        // lookup.
        m_server.backend().on("GET", "/products/*", answer);
        // Has to exist before the lookup runs, as it counts the errors reported from then on.
        ReportedErrors errors;
        const std::optional<Product> product =
            awaitTask(byBarcode ? m_api->getProductByBarcode(key) : m_api->getProductById(key));
        QCOMPARE(product.has_value(), found);
        QCOMPARE(errors.count(), reported);
        if (rawPath.isEmpty()) {
            // Looks at every recorded request and not just one route, so a refused key that
            // reached some other path would be noticed.
            QVERIFY(m_server.backend().requests().isEmpty());
        } else {
            QCOMPARE(m_server.backend().requests().size(), 1);
            // Uses the undecoded path, because decoding would turn %2F back into a slash and hide
            // a missing escape.
            QCOMPARE(m_server.backend().requests()[0].rawPath, rawPath);
        }
    }

    void customers()
    {
        m_server.backend().on("GET", "/customers", FakeResponse::json(QJsonArray{customerJson("c1", "Rahim", "017")}));
        const QList<Customer> all = awaitTask(m_api->searchCustomers(""));
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].name, QStringLiteral("Rahim"));
        awaitTask(m_api->searchCustomers("Ra him"));
        const QList<RecordedRequest> sent = m_server.backend().requestsTo("GET", "/customers");
        // An empty search leaves its parameter out altogether instead of sending search= with no
        // value.
        QCOMPARE(queryText(sent[0]), QStringLiteral("limit=40"));
        QCOMPARE(queryText(sent[1]), QStringLiteral("search=Ra him&limit=40"));

        m_server.backend().on("POST", "/customers", FakeResponse::json(201, customerJson("c2", "Karim", "")));
        // The body is compared byte for byte below, so the fields must keep the order given here,
        // and the empty phone is sent and not dropped.
        const Customer created =
            awaitTask(m_api->createCustomer(OrderedJson::object({{"name", "Karim"}, {"phone", ""}})));
        QCOMPARE(created.id, QStringLiteral("c2"));
        QCOMPARE(m_server.backend().requestsTo("POST", "/customers")[0].body,
                 QByteArray("{\"name\":\"Karim\",\"phone\":\"\"}"));
    }

    void smartSuggestions()
    {
        m_server.backend().on("GET", "/products/smart-suggestions",
                              FakeResponse::json(QJsonArray{QJsonObject{{"id", "p1"}, {"name", "Tea"}, {"stock", 4}}}));
        const QList<SmartSuggestion> found = awaitTask(m_api->getSmartSuggestions("89 01"));
        QCOMPARE(found.size(), 1);
        // The JSON number is a whole 4, while stock is a double because loose goods can have
        // fractions.
        QCOMPARE(found[0].stock, 4.0);
        QCOMPARE(queryText(m_server.backend().requests()[0]), QStringLiteral("barcode=89 01"));
    }

    void linkBarcode()
    {
        // The label in the request is made from the current month, so the clock is fixed at 9
        // March 2026, which gives "Lot Mar 2026". Local time at noon keeps the month the same in
        // any time zone.
        ManualClock clock(QDateTime(QDate(2026, 3, 9), QTime(12, 0), Qt::LocalTime));
        m_server.backend().on("POST", "/products/:id/barcodes", FakeResponse::json(201, QJsonObject{{"id", "b1"}}));
        awaitTask(m_api->linkBarcode("8901", "p/7"));
        // value(0) gives an empty request when nothing was sent, so the comparisons below fail
        // instead of reading past the end.
        const RecordedRequest sent = m_server.backend().requests().value(0);
        QCOMPARE(sent.rawPath, QStringLiteral("/api/products/p%2F7/barcodes"));
        QCOMPARE(sent.body, QByteArray("{\"barcode\":\"8901\",\"isPrimary\":true,\"label\":\"Lot Mar 2026\"}"));

        // Unlike a lookup, linking is a write whose failure the caller must see, so an unusable
        // product id throws. The count below is still 1, which shows that nothing was sent.
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(m_api->linkBarcode("8901", ".")));
        QCOMPARE(m_server.backend().requests().size(), 1);
    }

    // The demo back-end answers every request of the counter in a shape the client reads.
    void demoShopAnswers()
    {
        seedDemoShop(m_server.backend());
        ApiClient::setSessionToken(DemoShop::token());
        // The demo shop pages its catalogue: follow the cursor to the end.
        ProductSyncPage page = awaitTask(m_api->syncProductsPage(std::nullopt));
        qsizetype seen = 0;
        // Ten pages is a ceiling, so an answer that kept saying there is more would end in a
        // failed count and not in an endless loop.
        for (int pages = 0; pages < 10; ++pages) {
            seen += page.changed.size();
            // The product itself is dropped; the call is here to show that each entry can be read.
            for (const QJsonObject &product : page.changed)
                Product::fromJson(product);
            // Leaves before asking for another page, so page is still the last one and its cursor
            // can be used again after the loop.
            if (!page.hasMore)
                break;
            page = awaitTask(m_api->syncProductsPage(page.cursor));
        }
        QCOMPARE(seen, DemoShop::products().size());
        // Asking again from the last cursor brings nothing: a client that is up to date gets an
        // empty page and not the catalogue anew.
        QVERIFY(awaitTask(m_api->syncProductsPage(page.cursor)).changed.isEmpty());
        QCOMPARE(awaitTask(m_api->getProductByBarcode("5012345678900"))->id, QStringLiteral("p-tea-200"));
        QCOMPARE(awaitTask(m_api->getProductById("p-soap"))->name, QStringLiteral("Bath soap"));
        QVERIFY(!awaitTask(m_api->getSmartSuggestions("123")).isEmpty());
        awaitTask(m_api->linkBarcode("2000000000015", "p-eggs"));

        // Compared before the new customer is created, because that adds one to the shop's list.
        QCOMPARE(awaitTask(m_api->searchCustomers("")).size(), DemoShop::customers().size());
        const Customer created =
            awaitTask(m_api->createCustomer(OrderedJson::object({{"name", "New buyer"}, {"phone", "01900"}})));
        QCOMPARE(created.name, QStringLiteral("New buyer"));
        // The lower-case part of a name finds "New buyer", so the demo search ignores case, and
        // the customer just created is kept between requests.
        const QList<Customer> found = awaitTask(m_api->searchCustomers("new b"));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].id, created.id);
    }
};

QTEST_MAIN(TestPosApiService)
#include "test_pos_api_service.moc"
