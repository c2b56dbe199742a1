// The products REST client against the fake back-end: what goes on the wire (method, raw path,
// query values, body bytes in their order), how answers are read, the look-up's one retry,
// and the demo shop's product routes.
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "domain/json_type_error.h"
#include "domain/json_writer.h"
#include "domain/malformed_response.h"
#include "features/products/data/products_api_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Call = std::function<void(ProductsApiService &)>;

// Built through Product's own toJson(), so the answer follows the model's keys when they change.
// Fields not set here keep the defaults of Product.
QJsonObject productJson(const QString &id)
{
    Product p;
    p.id = id;
    p.storeId = QStringLiteral("st-1");
    p.name = QStringLiteral("Product ") + id;
    p.sku = QStringLiteral("SKU-") + id;
    p.costPrice = 5;
    p.sellingPrice = 10;
    p.stock = 3;
    p.lowStockThreshold = 5;
    p.unit = QStringLiteral("pcs");
    p.isActive = true;
    p.createdAt = DateTime(QDateTime(QDate(2026, 12, 1), QTime(10, 0), Qt::UTC));
    p.updatedAt = p.createdAt;
    // QJsonObject sorts its keys, which is fine for an answer. Request bodies, whose order is
    // checked, use OrderedJson instead.
    return p.toJson().toJsonValue().toObject();
}

// Written by hand, not through the model. The label is an explicit null, so the reader has to
// accept null as well as a text.
QJsonObject barcodeJson(const QString &id)
{
    return QJsonObject{{"id", id},
                       {"productId", "p-1"},
                       {"storeId", "st-1"},
                       {"barcode", "123"},
                       {"label", QJsonValue()},
                       {"isPrimary", false},
                       {"isGenerated", false},
                       {"createdAt", "2026-12-01T10:00:00.000Z"}};
}

// Joins the decoded items in the order sent, so a table row can state them as plain text.
// QUrlQuery does not turn a plus into a blank: a blank sent as "+" would show up as "+" and fail
// the row with two blanks.
QString queryOf(const RecordedRequest &request)
{
    QStringList parts;
    for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded))
        parts.append(key + QLatin1Char('=') + value);
    return parts.join(QLatin1Char('&'));
}

} // namespace

// Qt Test columns hold their values as QVariant, so both types need a metatype. The macro has to
// stand at global scope, outside the namespaces.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(tillora::testing::FakeResponse)

class TestProductsApiService : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeBackend> m_backend;
    // Declared before m_api, which is built on it, so that it is destroyed later even without
    // cleanup().
    std::unique_ptr<HttpClient> m_client;
    std::unique_ptr<ProductsApiService> m_api;
    // Counts the errors reported during one test. It is created anew in init(), so the counts
    // start from zero.
    std::unique_ptr<ReportedErrors> m_reported;

    // Every product route with an answer its reader accepts.
    void answerEverything()
    {
        // A complete page, including the free-form meta object, which answersAreRead() checks
        // through the reader.
        const QJsonObject page{{"data", QJsonArray{productJson("p-1")}},
                               {"total", 1},
                               {"page", 1},
                               {"limit", 20},
                               {"totalPages", 1},
                               {"meta", QJsonObject{{"totalCount", 1}, {"totalStockValue", 30}}}};
        m_backend->on("GET", "/products", FakeResponse::json(page));
        m_backend->on("GET", "/products/:id", FakeResponse::json(productJson("p-1")));
        m_backend->on("POST", "/products", FakeResponse::json(201, productJson("p-1")));
        m_backend->on("PUT", "/products/:id", FakeResponse::json(productJson("p-1")));
        m_backend->on("DELETE", "/products/:id", FakeResponse::json(QJsonObject{}));
        m_backend->on("POST", "/products/:id/stock-adjustment",
                      FakeResponse::json(QJsonObject{{"product", productJson("p-1")}}));
        // This path also fits PUT /products/:id above. The bulk test in answersAreRead() relies on
        // an answer set for this exact path being the one used.
        m_backend->on("PUT", "/products/bulk-update-prices", FakeResponse::json(QJsonObject{{"updated", 1}}));
        m_backend->on("GET", "/products/:id/barcodes", FakeResponse::json(QJsonArray{barcodeJson("bc-1")}));
        m_backend->on("POST", "/products/:id/barcodes", FakeResponse::json(201, barcodeJson("bc-1")));
        m_backend->on("PATCH", "/products/:id/barcodes/:barcodeId", FakeResponse::json(barcodeJson("bc-1")));
        m_backend->on("DELETE", "/products/:id/barcodes/:barcodeId", FakeResponse::json(QJsonObject{}));
        // No data object here: a look-up answer without one is still valid to the reader.
        m_backend->on("GET", "/products/lookup/:code",
                      FakeResponse::json(QJsonObject{{"found", true}, {"source", "local_store"}}));
    }

private slots:
    // The client needs the address of the back-end, and both initialize() and the service need the
    // client, which fixes the order of these steps.
    void init()
    {
        ApiClient::resetForTests();
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        ApiClient::initialize(*m_client, [] {}); // with the response cache in the chain, as in the app
        m_api = std::make_unique<ProductsApiService>(*m_client);
        m_reported = std::make_unique<ReportedErrors>();
    }

    // Undoes init() in reverse, so the service goes before the client it was built on, and the
    // client before the back-end it talks to.
    void cleanup()
    {
        m_reported.reset();
        m_api.reset();
        m_client.reset();
        m_backend.reset();
        ApiClient::resetForTests();
    }

    // Each row pairs a call with the one request it must produce. The lambdas wait for their task,
    // so the request has been recorded by the time the call returns.
    void requests_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("rawPath");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");

        // Taking a Call parameter converts each lambda to the column's exact type, which QFETCH
        // requires. The empty defaults are expectations too: a row without query or body asserts
        // that neither was sent.
        const auto row = [](const char *name, Call call, const char *method, const char *rawPath,
                            const char *query = "", const char *body = "") {
            QTest::newRow(name) << call << QString::fromLatin1(method) << QString::fromLatin1(rawPath)
                                << QString::fromUtf8(query) << QByteArray(body);
        };
        // An empty search is left out of the query altogether, while the page and the fixed limit
        // of 20 are still sent.
        row("list, no search", [](ProductsApiService &api) { awaitTask(api.getProducts(1, "", "all")); }, "GET",
            "/api/products", "stockStatus=all&page=1&limit=20");
        // Two blanks are not an empty search: the text is not trimmed, so the search key is
        // present with both blanks.
        row("list, blanks go as typed", [](ProductsApiService &api) { awaitTask(api.getProducts(2, "  ", "low")); },
            "GET", "/api/products", "search=  &stockStatus=low&page=2&limit=20");
        // The signs have to be encoded on the way out. A bare # would start a fragment and cut off
        // stockStatus, page and limit.
        row("list, search with signs",
            [](ProductsApiService &api) { awaitTask(api.getProducts(1, "C++ a&b=#", "alerts")); }, "GET",
            "/api/products", "search=C++ a&b=#&stockStatus=alerts&page=1&limit=20");
        // Unencoded, this id would become two path segments and a query "c". With %2F and %3F it
        // stays one segment.
        row("one product, id is one segment", [](ProductsApiService &api) { awaitTask(api.getProduct("a/b?c")); },
            "GET", "/api/products/a%2Fb%3Fc");
        // The keys are deliberately not alphabetical. A body that passed through QJsonObject would
        // start with barcode and fail the byte comparison.
        row("create, caller's key order",
            [](ProductsApiService &api) {
                awaitTask(api.createProduct(OrderedJson::object({{"name", "Zebra"}, {"costPrice", 1.5}, {"barcode", "9"}})));
            },
            "POST", "/api/products", "", R"({"name":"Zebra","costPrice":1.5,"barcode":"9"})");
        // The integer 12 is written as 12, without a decimal point, because the caller's value is
        // passed on as it is. Compare the stock delta below.
        row("update",
            [](ProductsApiService &api) {
                awaitTask(api.updateProduct("p-1", OrderedJson::object({{"sellingPrice", 12}, {"adjustmentReason", "x"}})));
            },
            "PUT", "/api/products/p-1", "", R"({"sellingPrice":12,"adjustmentReason":"x"})");
        row("delete", [](ProductsApiService &api) { awaitTask(api.deleteProduct("p-1")); }, "DELETE",
            "/api/products/p-1");
        // The delta is sent as a floating-point number, so -2 goes out as -2.0. A null reason
        // leaves its key out instead of sending an empty text or null.
        row("adjust, empty reason left out",
            [](ProductsApiService &api) { awaitTask(api.adjustStock("p-1", -2, "DAMAGE", QString())); }, "POST",
            "/api/products/p-1/stock-adjustment", "", R"({"delta":-2.0,"type":"DAMAGE"})");
        row("adjust, no reason", [](ProductsApiService &api) { awaitTask(api.adjustStock("p-1", 2.5, "CORRECTION")); },
            "POST", "/api/products/p-1/stock-adjustment", "", R"({"delta":2.5,"type":"CORRECTION"})");
        // When there is a reason, it comes after delta and type. Moving it in the service would
        // break this row, since the order of keys is compared.
        row("adjust, with reason",
            [](ProductsApiService &api) { awaitTask(api.adjustStock("p-1", -1, "DAMAGE", QStringLiteral("Broken"))); },
            "POST", "/api/products/p-1/stock-adjustment", "", R"({"delta":-1.0,"type":"DAMAGE","reason":"Broken"})");
        // The list is wrapped in an "updates" key, and each entry keeps just the keys it was
        // given. A null promoPrice must be sent as null, not dropped, or the server could not tell
        // clearing a price from leaving it alone.
        row("bulk prices",
            [](ProductsApiService &api) {
                awaitTask(api.bulkUpdatePrices({OrderedJson::object({{"id", "p-1"}, {"promoPrice", nullptr}}),
                                                OrderedJson::object({{"id", "p-2"}, {"sellingPrice", 9}, {"costPrice", 7}})}));
            },
            "PUT", "/api/products/bulk-update-prices", "",
            R"({"updates":[{"id":"p-1","promoPrice":null},{"id":"p-2","sellingPrice":9,"costPrice":7}]})");
        row("barcodes", [](ProductsApiService &api) { awaitTask(api.getBarcodes("p-1")); }, "GET",
            "/api/products/p-1/barcodes");
        // With generation on, the code passed in is not sent: autoGenerate takes its place in the
        // body. isPrimary is sent either way.
        row("add barcode, generated",
            [](ProductsApiService &api) { awaitTask(api.addBarcode("p-1", true, "ignored", false)); }, "POST",
            "/api/products/p-1/barcodes", "", R"({"autoGenerate":true,"isPrimary":false})");
        // With generation off, autoGenerate is omitted and not sent as false. The missing label is
        // omitted as well.
        row("add barcode, no label",
            [](ProductsApiService &api) { awaitTask(api.addBarcode("p-1", false, "123", true)); }, "POST",
            "/api/products/p-1/barcodes", "", R"({"barcode":"123","isPrimary":true})");
        // The label goes between barcode and isPrimary.
        row("add barcode, with label",
            [](ProductsApiService &api) { awaitTask(api.addBarcode("p-1", false, "123", false, QStringLiteral("Lot"))); },
            "POST", "/api/products/p-1/barcodes", "", R"({"barcode":"123","label":"Lot","isPrimary":false})");
        // A blank in the barcode id becomes %20 in the path, so ids inside a longer path are
        // encoded as well.
        row("update barcode",
            [](ProductsApiService &api) {
                awaitTask(api.updateBarcode("p-1", "bc 1", OrderedJson::object({{"isPrimary", true}})));
            },
            "PATCH", "/api/products/p-1/barcodes/bc%201", "", R"({"isPrimary":true})");
        row("remove barcode", [](ProductsApiService &api) { awaitTask(api.removeBarcode("p-1", "bc-1")); }, "DELETE",
            "/api/products/p-1/barcodes/bc-1");
        // Scanned codes may hold any sign. The slash would otherwise add a segment, and the #
        // would cut the rest of the code off.
        row("look-up, code is one segment", [](ProductsApiService &api) { awaitTask(api.lookupBarcode("12/3#")); },
            "GET", "/api/products/lookup/12%2F3%23");
    }

    // One request each, as the table says, byte for byte.
    void requests()
    {
        QFETCH(Call, call);
        QFETCH(QString, method);
        QFETCH(QString, rawPath);
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        answerEverything();
        call(*m_api);
        const QList<RecordedRequest> sent = m_backend->requests();
        // A failed comparison returns from the test, so sent[0] below exists whenever it is
        // reached.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, method);
        QCOMPARE(sent[0].rawPath, rawPath);
        QCOMPARE(queryOf(sent[0]), query);
        QCOMPARE(sent[0].body, body);
    }

    // "", "." and ".." name nothing: refused before any request.
    void refusedIdsSendNothing_data()
    {
        // In a URL path "." and ".." stand for the current and the parent level, and an empty id
        // would leave the path of the whole collection. The last row shows that a valid product id
        // does not excuse an empty barcode id.
        QTest::addColumn<Call>("call");
        QTest::newRow("empty product id") << Call([](ProductsApiService &api) { awaitTask(api.getProduct("")); });
        QTest::newRow("dot dot") << Call([](ProductsApiService &api) { awaitTask(api.deleteProduct("..")); });
        QTest::newRow("dot code") << Call([](ProductsApiService &api) { awaitTask(api.lookupBarcode(".")); });
        QTest::newRow("empty barcode id")
            << Call([](ProductsApiService &api) { awaitTask(api.removeBarcode("p-1", "")); });
    }

    void refusedIdsSendNothing()
    {
        QFETCH(Call, call);
        // The routes are answered although nothing should arrive. A request that slipped out would
        // then complete normally and be caught by the missing exception and the count.
        answerEverything();
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, call(*m_api));
        QCOMPARE(m_backend->requests().size(), 0);
    }

    // Starts with good answers and then replaces single routes, so each later step depends on the
    // newest answer for its route being used.
    void answersAreRead()
    {
        answerEverything();
        const Paginated<Product> page = awaitTask(m_api->getProducts(1, "", "all"));
        QCOMPARE(page.data.size(), 1);
        QCOMPARE(page.totalPages, 1);
        QCOMPARE(page.meta->value("totalStockValue").toDouble(), 30.0);
        // The answer wraps the record in a "product" key, and the service returns the record
        // itself.
        QCOMPARE(awaitTask(m_api->adjustStock("p-1", 1, "CORRECTION")).id, QStringLiteral("p-1"));
        QCOMPARE(awaitTask(m_api->getBarcodes("p-1")).size(), 1);

        // An empty body reads as {} (as [] for the barcode list): the record readers decide.
        m_backend->on("GET", "/products/:id/barcodes", FakeResponse::json(QJsonValue()));
        QCOMPARE(awaitTask(m_api->getBarcodes("p-2")).size(), 0); // another path: past the GET cache
        // For a single product the same empty body is an error: {} lacks the fields that a Product
        // needs, so the reader throws.
        m_backend->on("GET", "/products/:id", FakeResponse::json(QJsonValue()));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(m_api->getProduct("p-2")));
        // A success status is not enough: without the "product" key the adjustment counts as
        // malformed. The id p-1 can be used again because this is a POST, which the GET cache does
        // not answer.
        m_backend->on("POST", "/products/:id/stock-adjustment", FakeResponse::json(QJsonObject{{"ok", true}}));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(m_api->adjustStock("p-1", 1, "CORRECTION")));
        // A failure of the server reaches the caller, once, without a retry.
        m_backend->clearRequests();
        // The empty list is still sent, so it is the server that rejects it. The count of 1 sets
        // this call apart from the look-up, which does try again.
        m_backend->on("PUT", "/products/bulk-update-prices",
                      FakeResponse::error(400, "VALIDATION_ERROR", "updates are required"));
        QVERIFY_THROWS_EXCEPTION(HttpClientError, awaitTask(m_api->bulkUpdatePrices({})));
        QCOMPARE(m_backend->requests().size(), 1);
    }

    // The answers are used up in order, one per request that reaches the back-end. Where fails is
    // true, source and name are not compared and stay empty.
    void lookup_data()
    {
        QTest::addColumn<QList<FakeResponse>>("answers");
        // Counts requests seen by the back-end, not attempts. The two differ when the cache
        // answers the second attempt.
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("reports");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("source"); // "-": absent
        QTest::addColumn<QString>("name");

        // The category is null here, which the reader must take as a missing value and not as an
        // error.
        const FakeResponse found = FakeResponse::json(QJsonObject{
            {"found", true},
            {"source", "global_catalog"},
            {"data", QJsonObject{{"name", "Toothpaste"}, {"brand", "Bright"}, {"category", QJsonValue()}}}});
        const FakeResponse broken = FakeResponse::error(500, "INTERNAL", "boom");
        QTest::newRow("first answer") << QList<FakeResponse>{found} << 1 << 0 << false << "global_catalog"
                                      << "Toothpaste";
        // The 500 is reported once, then the second request gets the good answer. The caller sees
        // a normal result, and the report is the only trace of the failure.
        QTest::newRow("first fails, second answers")
            << QList<FakeResponse>{broken, found} << 2 << 1 << false << "global_catalog" << "Toothpaste";
        // Two failures but one report: the first is reported, while the second reaches the caller
        // as the exception.
        QTest::newRow("both fail") << QList<FakeResponse>{broken, broken} << 2 << 1 << true << "" << "";
        QTest::newRow("no data: all four absent")
            << QList<FakeResponse>{FakeResponse::json(QJsonObject{{"found", false}, {"source", "none"}})} << 1 << 0
            << false << "none" << "-";
        // An empty body is a valid "nothing known" answer. It is neither retried nor reported, and
        // even the source is absent.
        QTest::newRow("unknown code, empty answer")
            << QList<FakeResponse>{FakeResponse::json(QJsonValue())} << 1 << 0 << false << "-" << "-";
        // An answer of the wrong shape is retried too; the shared GET cache (in the chain, as in
        // the app) then answers the second attempt with the same body, which fails the same way.
        const FakeResponse badFound = FakeResponse::json(QJsonObject{{"found", "yes"}});
        // The queued good answer is never fetched. Attempt one reads the bad body and is reported,
        // attempt two gets the same body from the cache and throws, which leaves 1 request, 1
        // report and a failure.
        QTest::newRow("found not a flag") << QList<FakeResponse>{badFound, found} << 1 << 1 << true << "" << "";
        // The number 5 is not converted to the text "5": a wrong type makes the whole answer
        // invalid.
        const FakeResponse badName = FakeResponse::json(QJsonObject{{"data", QJsonObject{{"name", 5}}}});
        QTest::newRow("name not a text") << QList<FakeResponse>{badName, found} << 1 << 1 << true << "" << "";
        // An empty array is not taken for an empty object, although both hold nothing.
        const FakeResponse badData = FakeResponse::json(QJsonObject{{"data", QJsonArray{}}});
        QTest::newRow("data not an object") << QList<FakeResponse>{badData, found} << 1 << 1 << true << "" << "";
    }

    // One attempt more, at once, when the first fails in any way; its outcome is the caller's.
    void lookup()
    {
        QFETCH(QList<FakeResponse>, answers);
        QFETCH(int, requests);
        QFETCH(int, reports);
        QFETCH(bool, fails);
        QFETCH(QString, source);
        QFETCH(QString, name);
        // enqueue() supplies answers for single requests, where on() sets a standing one. That
        // lets the first and second request get different answers.
        for (const FakeResponse &answer : answers)
            m_backend->enqueue("GET", "/products/lookup/:code", answer);
        // Maps a missing value to "-", so that absent and empty stay different in the comparison.
        const auto text = [](const std::optional<QString> &value) { return value.value_or(QStringLiteral("-")); };
        // Both outcomes are checked against the row: a result where a failure is expected stops at
        // the first check, and an exception where a result is expected stops in the catch block.
        // The counts after it apply to both.
        try {
            const BarcodeLookupResult result = awaitTask(m_api->lookupBarcode("8850006330012"));
            QVERIFY(!fails);
            QCOMPARE(text(result.source), source);
            QCOMPARE(text(result.name), name);
            // A missing name goes with a missing data object in these rows, so the other three
            // values have to be absent too.
            if (name == QLatin1String("-"))
                QVERIFY(!result.productId && !result.brand && !result.category);
        } catch (const std::exception &) {
            QVERIFY(fails);
        }
        QCOMPARE(m_backend->count("GET", "/products/lookup/8850006330012"), requests);
        QCOMPARE(m_reported->count(), reports);
    }

    // The demo back-end answers every call of this client in a shape it reads.
    void demoShopAnswers()
    {
        seedDemoShop(*m_backend);
        // The token is set on ApiClient, while the calls go through m_client. The initialize()
        // call in init() connects the two.
        ApiClient::setSessionToken(DemoShop::token());
        Paginated<Product> page = awaitTask(m_api->getProducts(1, "", "all"));
        // The service asks for 20 products a page, so comparing one page with the whole catalogue
        // presumes that the demo shop fits on a single page.
        QCOMPARE(page.data.size(), DemoShop::products().size());
        QCOMPARE(page.meta->value("totalCount").toInt(), DemoShop::products().size());
        page = awaitTask(m_api->getProducts(1, "tea", "all"));
        QCOMPARE(page.data.size(), 1);
        QCOMPARE(page.data[0].id, QStringLiteral("p-tea-200"));
        QCOMPARE(awaitTask(m_api->getProducts(1, "", "low")).data.size(), 1); // the soap, 3 of 5

        // The later steps work on this product through the id the back-end gave it, so the seeded
        // products keep their values.
        const Product created =
            awaitTask(m_api->createProduct(OrderedJson::object({{"name", "Green tea"}, {"sellingPrice", 90}})));
        // The same request as the earlier tea search, which found 1. A cached copy of that answer,
        // still served after the create, would fail here.
        QCOMPARE(awaitTask(m_api->getProducts(1, "tea", "all")).data.size(), 2);
        // The product was created without a stock, so it starts at 0 and a delta of 12 gives 12.
        QCOMPARE(awaitTask(m_api->adjustStock(created.id, 12, "CORRECTION")).stock, 12.0);
        QCOMPARE(awaitTask(m_api->updateProduct(created.id, OrderedJson::object({{"sellingPrice", 95}}))).sellingPrice,
                 95.0);
        awaitTask(m_api->bulkUpdatePrices({OrderedJson::object({{"id", created.id}, {"costPrice", 70}})}));
        // Read back with a separate GET, since the result of the bulk call is not looked at.
        QCOMPARE(awaitTask(m_api->getProduct(created.id)).costPrice, 70.0);

        // This code starts as the primary one, which prepares the check that the flag moves to the
        // typed code.
        const ProductBarcode generated = awaitTask(m_api->addBarcode(created.id, true, QString(), true));
        QVERIFY(generated.isGenerated);
        const ProductBarcode typed =
            awaitTask(m_api->addBarcode(created.id, false, "4000000000017", false, QStringLiteral("Box")));
        QCOMPARE(awaitTask(m_api->updateBarcode(created.id, typed.id, OrderedJson::object({{"isPrimary", true}})))
                     .isPrimary,
                 true);
        QList<ProductBarcode> barcodes = awaitTask(m_api->getBarcodes(created.id));
        QCOMPARE(barcodes.size(), 2);
        // Codes come back in the order they were added. Making the second one primary has to take
        // the flag from the first, so exactly one holds it.
        QVERIFY(!barcodes[0].isPrimary && barcodes[1].isPrimary);
        awaitTask(m_api->removeBarcode(created.id, generated.id));
        QCOMPARE(awaitTask(m_api->getBarcodes(created.id)).size(), 1);

        // Covers three outcomes in turn: a code of the shop's own product gives its product id, a
        // code known elsewhere gives just a name to check, and an unknown code gives no product id
        // and no exception.
        const BarcodeLookupResult own = awaitTask(m_api->lookupBarcode("5012345678900"));
        QCOMPARE(own.source, QStringLiteral("local_store"));
        QCOMPARE(own.productId, QStringLiteral("p-tea-200"));
        QCOMPARE(awaitTask(m_api->lookupBarcode("8850006330012")).name, QStringLiteral("Toothpaste 150 g"));
        QVERIFY(!awaitTask(m_api->lookupBarcode("0000")).productId);

        awaitTask(m_api->deleteProduct(created.id));
        // This product was read successfully before the delete, so the failure also shows that no
        // earlier answer for it is served again.
        QVERIFY_THROWS_EXCEPTION(HttpClientError, awaitTask(m_api->getProduct(created.id)));
        // Zero reports means that none of the look-ups above needed its second attempt.
        QCOMPARE(m_reported->count(), 0);
    }
};

// Nothing here draws, so a core application with an event loop for the network is enough.
QTEST_GUILESS_MAIN(TestProductsApiService)
#include "test_products_api_service.moc"
