// The purchases REST client against the fake back-end: what goes on the wire (query keys and
// raw bodies in their order), how answers are read, and the demo shop's purchase routes.
#include "api_fixture.h"
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "domain/json_writer.h"
#include "domain/malformed_response.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace tillora;
using namespace tillora::testing;

// Lets the query travel through QVariant, which addColumn and QFETCH rely on.
Q_DECLARE_METATYPE(tillora::PurchaseListQuery)

namespace {

using Call = std::function<void(PurchasesApiService &)>;

// A purchase with few fields beyond its identity, date and total. It is read both as a list entry
// and, in idsAreOnePathSegment(), as a purchase detail, so dropping a field here can turn either
// answer into a malformed one.
QJsonObject purchaseJson(const QString &id)
{
    return QJsonObject{{"id", id},
                       {"storeId", "st-1"},
                       {"userId", "u-1"},
                       {"purchaseDate", "2026-12-01T10:00:00.000Z"},
                       {"totalAmount", 500},
                       {"createdAt", "2026-12-01T10:00:00.000Z"},
                       {"updatedAt", "2026-12-01T10:00:00.000Z"}};
}

// Just id and name; the supplier list reads such an entry without phone, notes or figures.
QJsonObject supplierJson(const QString &id)
{
    return QJsonObject{{"id", id}, {"name", "Supplier " + id}};
}

} // namespace

// Has to stand at global scope, outside the unnamed namespace that holds the alias. It lets a test
// row carry a whole service call as data.
Q_DECLARE_METATYPE(Call)

class TestPurchasesApiService : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    // Built on the fixture's client, so it is created after the server starts and released before
    // the server stops.
    std::unique_ptr<PurchasesApiService> m_api;

    QString lastQuery(const QString &method, const QString &path) const { return m_server.lastQuery(method, path); }
    static void signInAs(const QString &role) { ApiFixture::signInAs(role); }

private slots:
    void init()
    {
        // A failed check leaves init() here, so no service is built on a server that isn't
        // running.
        QVERIFY(m_server.start());
        m_api = std::make_unique<PurchasesApiService>(m_server.client());
    }

    void cleanup()
    {
        // The service goes before the server whose client it uses.
        m_api.reset();
        m_server.stop();
    }

    // Each row pairs a query with the exact text expected after the question mark. The text is
    // compared as a whole, so an extra key or a changed order fails the row.
    void listQuery_data()
    {
        QTest::addColumn<PurchaseListQuery>("query");
        QTest::addColumn<QString>("sent");
        QTest::newRow("defaults") << PurchaseListQuery{} << "page=1&limit=20";
        PurchaseListQuery emptySearch;
        // This is a present optional holding an empty string, which differs from no value at all.
        // Both an empty search and due=false are left off the wire.
        emptySearch.search = QString();
        emptySearch.due = false;
        QTest::newRow("empty search, due off") << emptySearch << "page=1&limit=20";
        // The fields are set in a different order from the one expected below, which shows that
        // the service fixes the key order, not the caller.
        PurchaseListQuery all;
        all.page = 3;
        all.limit = 100;
        all.search = QStringLiteral("C++ & tea");
        all.due = true;
        all.supplierId = QStringLiteral("sup-1");
        all.paymentStatus = QStringLiteral("PARTIAL");
        all.to = QStringLiteral("2026-12-31");
        all.from = QStringLiteral("2026-12-01");
        QTest::newRow("every key in table order")
            << all
            << "page=3&limit=100&from=2026-12-01&to=2026-12-31&paymentStatus=PARTIAL&supplierId=sup-1"
               "&search=C++ & tea&due=true";
        // Unlike search, a date bound that is present but empty is still sent, as "from=". Only a
        // bound without a value is omitted.
        PurchaseListQuery givenEmpty;
        givenEmpty.from = QString();
        QTest::newRow("a given empty bound is sent") << givenEmpty << "page=1&limit=20&from=";
    }

    void listQuery()
    {
        QFETCH(PurchaseListQuery, query);
        QFETCH(QString, sent);
        // The same answer serves every row; only the request differs between them.
        m_server.backend().on("GET", "/stock-purchases",
                              FakeResponse::json(QJsonObject{
                                  {"data", QJsonArray{purchaseJson("pur-1")}}, {"total", 1}, {"totalPages", 1}}));
        const Paginated<StockPurchase> page = awaitTask(m_api->getPurchases(query));
        QCOMPARE(page.data.size(), 1);
        QCOMPARE(page.data[0].id, QStringLiteral("pur-1"));
        QCOMPARE(lastQuery("GET", "/stock-purchases"), sent);
        // The compared query text is in decoded form, where an escaped and a bare ampersand look
        // alike. Reading the parameter by its key tells them apart: with a bare ampersand the
        // value would end at "C++ ".
        if (query.search && query.search->contains('&'))
            QCOMPARE(m_server.backend().requests().last().query.queryItemValue("search", QUrl::FullyDecoded),
                     QStringLiteral("C++ & tea"));
    }

    void summaryAndDuplicateQueries()
    {
        m_server.backend().on("GET", "/stock-purchases/summary",
                              FakeResponse::json(QJsonObject{{"total", 900}, {"outstandingTotal", 200}, {"count", 3}}));
        awaitTask(m_api->getSummary(PurchaseSummaryQuery{}));
        // Without bounds there is no query string at all.
        QCOMPARE(lastQuery("GET", "/stock-purchases/summary"), QString());
        // Only the first bound is given, so one key goes out and the nullopt adds nothing.
        const StockPurchaseSummary summary = awaitTask(
            m_api->getSummary(PurchaseSummaryQuery{QStringLiteral("2026-12-01T00:00:00.000Z"), std::nullopt}));
        QCOMPARE(lastQuery("GET", "/stock-purchases/summary"), QStringLiteral("from=2026-12-01T00:00:00.000Z"));
        QCOMPARE(summary.count, 3);
        QCOMPARE(summary.outstandingTotal, 200.0);

        // A null answer is enough here, as only the request is looked at; how answers are read is
        // checked in duplicateAnswers().
        m_server.backend().on("GET", "/stock-purchases/duplicate-invoice", FakeResponse::json(QJsonValue()));
        // An empty vendor name drops the key instead of sending "vendorName=".
        awaitTask(m_api->findDuplicateInvoice("INV-7", ""));
        QCOMPARE(lastQuery("GET", "/stock-purchases/duplicate-invoice"), QStringLiteral("invoiceNumber=INV-7"));
        awaitTask(m_api->findDuplicateInvoice("INV-7", "Rahman"));
        QCOMPARE(lastQuery("GET", "/stock-purchases/duplicate-invoice"),
                 QStringLiteral("invoiceNumber=INV-7&vendorName=Rahman"));
    }

    // Only a JSON object counts as a duplicate found. Null, a list and an empty body all mean
    // "none" and must not throw, even when the list holds an object with an id.
    void duplicateAnswers_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("found");
        QTest::newRow("object") << FakeResponse::json(QJsonObject{{"id", "pur-9"},
                                                                  {"invoiceNumber", "INV-7"},
                                                                  {"purchaseDate", "2026-12-01"},
                                                                  {"totalAmount", 50}})
                                << true;
        QTest::newRow("null") << FakeResponse::json(QJsonValue()) << false;
        QTest::newRow("list") << FakeResponse::json(QJsonArray{QJsonObject{{"id", "pur-9"}}}) << false;
        FakeResponse empty;
        QTest::newRow("empty body") << empty << false;
    }

    void duplicateAnswers()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, found);
        m_server.backend().on("GET", "/stock-purchases/duplicate-invoice", answer);
        const std::optional<DuplicateInvoice> duplicate = awaitTask(m_api->findDuplicateInvoice("INV-7", ""));
        QCOMPARE(duplicate.has_value(), found);
        // The optional may be dereferenced only in the rows that expect a hit.
        if (found)
            QCOMPARE(duplicate->id, QStringLiteral("pur-9"));
    }

    // Raw body text as the server receives it: keys, their order, nulls and omissions.
    void bodies_data()
    {
        // The call column holds a function that runs against the service, so one test body can
        // check many different operations.
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");

        // Empty notes and an empty allocation list are both omitted, not sent as "" or []. The
        // sync id stays and comes last.
        QTest::newRow("payment, bare") << Call([](PurchasesApiService &api) {
            awaitTask(api.recordPayment("pur-1", {250.5, "CASH", "", QList<PurchasePaymentAllocationInput>{}, "s-1"}));
        }) << "POST"
                                       << "/stock-purchases/pur-1/payments"
                                       << QByteArray(
                                              R"({"amount":250.5,"paymentMethod":"CASH","offlineSyncId":"s-1"})");
        // Amounts given as whole numbers still go out as doubles: 300 is written 300.0 and 200 is
        // written 200.0. As the bytes are compared, that format is part of what is checked. The
        // two allocations keep the order in which they were passed.
        QTest::newRow("payment, notes and lines")
            << Call([](PurchasesApiService &api) {
                   awaitTask(api.recordPayment(
                       "pur-1", {300, "BKASH", "June dues",
                                 QList<PurchasePaymentAllocationInput>{{"it-1", 200}, {"it-2", 100}}, "s-2"}));
               })
            << "POST"
            << "/stock-purchases/pur-1/payments"
            << QByteArray(R"({"amount":300.0,"paymentMethod":"BKASH","notes":"June dues",)"
                          R"("allocations":[{"purchaseItemId":"it-1","amount":200.0},)"
                          R"({"purchaseItemId":"it-2","amount":100.0}],"offlineSyncId":"s-2"})");
        // The ids go out in the caller's order, ahead of the payment method.
        QTest::newRow("bulk") << Call([](PurchasesApiService &api) {
            awaitTask(api.bulkPay({"pur-1", "pur-2"}, "CASH"));
        }) << "POST"
                              << "/stock-purchases/payments/bulk"
                              << QByteArray(R"({"purchaseIds":["pur-1","pur-2"],"paymentMethod":"CASH"})");
        // On create an empty field is left out, as there is no stored value to clear.
        QTest::newRow("new supplier, no phone") << Call([](PurchasesApiService &api) {
            awaitTask(api.createSupplier({"Rahman", "", "Tuesdays"}));
        }) << "POST"
                                                << "/suppliers"
                                                << QByteArray(R"({"name":"Rahman","notes":"Tuesdays"})");
        // On update the same empty fields are sent as null, which tells the server to clear them.
        // Leaving them out, as create does, would not ask for that.
        QTest::newRow("supplier update clears") << Call([](PurchasesApiService &api) {
            awaitTask(api.updateSupplier("sup-1", {"Rahman", "", ""}));
        }) << "PUT"
                                                << "/suppliers/sup-1"
                                                << QByteArray(R"({"name":"Rahman","phone":null,"notes":null})");
        // OrderedJson keeps insertion order. A QJsonObject sorts its keys and would put items
        // before totalAmount and vendorName. The integer 10 also stays 10 here, unlike the payment
        // amounts above.
        QTest::newRow("purchase create keeps the caller's order")
            << Call([](PurchasesApiService &api) {
                   awaitTask(api.createPurchase(OrderedJson::object(
                       {{"vendorName", "Rahman"}, {"totalAmount", 10}, {"items", OrderedJson::array()}})));
               })
            << "POST"
            << "/stock-purchases" << QByteArray(R"({"vendorName":"Rahman","totalAmount":10,"items":[]})");
        // Only the two keys given are sent; the service adds none of its own and doesn't reorder
        // them.
        QTest::newRow("purchase update") << Call([](PurchasesApiService &api) {
            awaitTask(api.updatePurchase("pur-1", OrderedJson::object({{"notes", "late"}, {"invoiceNumber", "A1"}})));
        }) << "PUT"
                                         << "/stock-purchases/pur-1"
                                         << QByteArray(R"({"notes":"late","invoiceNumber":"A1"})");
    }

    void bodies()
    {
        QFETCH(Call, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        // One answer serves all rows, so each operation has to be able to read it. bulkPay, for
        // instance, finds neither of its figures in it and takes both as zero.
        m_server.backend().on(method, path, FakeResponse::json(201, QJsonObject{{"id", "sup-1"}, {"name", "Rahman"}}));
        call(*m_api);
        // Exactly one request must have gone out, which also makes the index below valid. The body
        // is compared byte for byte, so key order and number format count.
        const QList<RecordedRequest> sent = m_server.backend().requestsTo(method, path);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].body, body);
    }

    // Covers how the two bulk figures are read: absent or null gives zero, a fractional count
    // loses its fraction, and a value of the wrong type is malformed. In the rows that throw, the
    // last two columns are only fillers and are never compared.
    void bulkAnswers_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<qint64>("paidCount");
        QTest::addColumn<double>("totalPaid");
        QTest::newRow("empty") << QJsonObject{} << false << qint64(0) << 0.0;
        // 2.9 becomes 2, cut off and not rounded to 3, while the total keeps its decimals.
        QTest::newRow("truncated count") << QJsonObject{{"paidCount", 2.9}, {"totalPaid", 1250.75}} << false
                                         << qint64(2) << 1250.75;
        QTest::newRow("null counts as absent") << QJsonObject{{"paidCount", QJsonValue()}} << false << qint64(0) << 0.0;
        // Text isn't converted, even when it spells a number.
        QTest::newRow("count as text") << QJsonObject{{"paidCount", "2"}} << true << qint64(0) << 0.0;
        QTest::newRow("total as flag") << QJsonObject{{"totalPaid", true}} << true << qint64(0) << 0.0;
    }

    void bulkAnswers()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(bool, throws);
        QFETCH(qint64, paidCount);
        QFETCH(double, totalPaid);
        m_server.backend().on("POST", "/stock-purchases/payments/bulk", FakeResponse::json(answer));
        // A malformed answer yields no result to compare, so these rows end here.
        if (throws) {
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(m_api->bulkPay({"pur-1"}, "CASH")));
            return;
        }
        QCOMPARE(awaitTask(m_api->bulkPay({"pur-1"}, "CASH")), (BulkPayResult{paidCount, totalPaid}));
    }

    void listsAndEmptyBodies()
    {
        // Entries that aren't objects are skipped without failing the list: of four entries, 7 and
        // null drop out, which leaves a and b, with b at index 1.
        m_server.backend().on("GET", "/suppliers",
                              FakeResponse::json(QJsonArray{supplierJson("a"), 7, QJsonValue(), supplierJson("b")}));
        const QList<Supplier> suppliers = awaitTask(m_api->getSuppliers());
        QCOMPARE(suppliers.size(), 2);
        QCOMPARE(suppliers[1].id, QStringLiteral("b"));

        // Vendor names are more lenient than suppliers: numbers and flags are turned into text, so
        // all five entries survive in order.
        m_server.backend().on("GET", "/stock-purchases/vendors",
                              FakeResponse::json(QJsonArray{"Rahman", 42, 1.5, true, "Green"}));
        QCOMPARE(awaitTask(m_api->getVendorNames()), (QStringList{"Rahman", "42", "1.5", "true", "Green"}));

        // An empty body is no error for a list or for the summary. It reads as an empty list here
        // and as a default-constructed summary below.
        FakeResponse empty;
        m_server.backend().on("GET", "/suppliers/:id/products", empty);
        QVERIFY(awaitTask(m_api->getSupplierProducts("a")).isEmpty());
        m_server.backend().on("GET", "/stock-purchases/summary", empty);
        QCOMPARE(awaitTask(m_api->getSummary(PurchaseSummaryQuery{})), StockPurchaseSummary{});
        // {} lacks the detail's required fields.
        m_server.backend().on("GET", "/stock-purchases/:id", empty);
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(m_api->getPurchaseDetail("pur-1")));
        // A list endpoint answering an object is malformed.
        m_server.backend().on("GET", "/suppliers/:id/products",
                              FakeResponse::json(QJsonObject{{"data", QJsonArray{}}}));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(m_api->getSupplierProducts("b")));
    }

    // An id is escaped so that it can't add or remove path segments, and ids that escaping can't
    // help with are refused.
    void idsAreOnePathSegment()
    {
        m_server.backend().on("GET", "/stock-purchases/:id", FakeResponse::json(purchaseJson("a/b")));
        awaitTask(m_api->getPurchaseDetail("a/b"));
        // The raw path is compared because a decoded one would show a plain slash and hide a
        // missing escape.
        QCOMPARE(m_server.backend().requests().last().rawPath, QStringLiteral("/api/stock-purchases/a%2Fb"));

        // Starts from an empty log, so that the final check proves none of the three refused calls
        // sent anything.
        m_server.backend().clearRequests();
        // Dots stay as they are under percent-encoding, and "." and ".." are path steps that could
        // lead to another route. An empty id would leave its segment blank. All of these throw
        // before a request is made.
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(m_api->getPurchaseDetail("..")));
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(m_api->deletePayment("pur-1", "")));
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(m_api->updateSupplier(".", {"X", "", ""})));
        QVERIFY(m_server.backend().requests().isEmpty());
    }

    void failuresReachTheCaller()
    {
        m_server.backend().on("POST", "/suppliers",
                              FakeResponse::error(409, "SUPPLIER_EXISTS", "A supplier with this name already exists."));
        // A try block is used because the status is checked as well as the exception type.
        try {
            awaitTask(m_api->createSupplier({"Rahman", "", ""}));
            // Reached only if the call succeeded; QFAIL records the failure and leaves the test.
            QFAIL("a refused write must reach the caller");
        } catch (const HttpClientError &error) {
            QCOMPARE(error.statusCode(), 409);
        }
    }

    // A read after a write reaches the server again.
    void writesDropCachedReads()
    {
        // The route answers with an empty list, since only the number of requests matters here.
        m_server.backend().on("GET", "/stock-purchases",
                              FakeResponse::json(QJsonObject{{"data", QJsonArray{}}, {"total", 0}, {"totalPages", 0}}));
        m_server.backend().on("DELETE", "/stock-purchases/:id", FakeResponse::json(QJsonObject{}));
        awaitTask(m_api->getPurchases(PurchaseListQuery{}));
        awaitTask(m_api->deletePurchase("pur-1"));
        // The same query as the first read, so a kept answer could have served it. A count of 2
        // shows that the delete in between made it go out again.
        awaitTask(m_api->getPurchases(PurchaseListQuery{}));
        QCOMPARE(m_server.backend().count("GET", "/stock-purchases"), 2);
    }

    // The demo back-end: every operation reads back, figures follow the writes, roles hold.
    void demoShopPurchases()
    {
        // One long scenario on a single seeded shop: later figures depend on earlier writes, so
        // steps can't be reordered or removed without recounting.
        seedDemoShop(m_server.backend());
        signInAs("OWNER");

        const Paginated<StockPurchase> all = awaitTask(m_api->getPurchases(PurchaseListQuery{}));
        QCOMPARE(all.total, 4);
        // Collects the payment states so that the seed is known to hold at least one purchase of
        // each kind, which the payment steps below build on.
        QStringList states;
        for (const StockPurchase &p : all.data)
            states.append(p.paymentStatus);
        QVERIFY(states.contains("PAID") && states.contains("PARTIAL") && states.contains("UNPAID"));
        // "summary" is its own route, not a purchase id.
        const StockPurchaseSummary before = awaitTask(m_api->getSummary(PurchaseSummaryQuery{}));
        QCOMPARE(before.count, 4);
        // Had the summary call matched the id route, it would be counted here.
        QCOMPARE(m_server.backend().requestsTo("GET", "/stock-purchases/:id").size(), 0);

        const QList<Supplier> suppliers = awaitTask(m_api->getSuppliers());
        QCOMPARE(suppliers.size(), 3);
        // At least one seeded supplier has no phone, so the optional is also read as empty.
        QVERIFY(std::any_of(suppliers.begin(), suppliers.end(), [](const Supplier &s) { return !s.phone; }));
        const Supplier owed = awaitTask(m_api->getSupplier("sup-rahman"));
        QVERIFY(owed.outstanding > 0);
        QVERIFY(!awaitTask(m_api->getSupplierProducts("sup-rahman")).isEmpty());
        QVERIFY(awaitTask(m_api->getVendorNames()).contains("Green Valley Foods"));
        // Vendor matching ignores letter case and repeated spaces. The same invoice number under
        // another vendor, as on the next line, is no duplicate.
        QVERIFY(awaitTask(m_api->findDuplicateInvoice("RW-0455", "rahman  wholesale")).has_value());
        QVERIFY(!awaitTask(m_api->findDuplicateInvoice("RW-0455", "Green Valley Foods")).has_value());

        // Paying the partial purchase in two lines, then again with the same id: recorded once.
        StockPurchaseDetail partial = awaitTask(m_api->getPurchaseDetail("pur-1002"));
        const double due = partial.outstanding();
        // Pays the whole remaining amount without allocations. The sync id is what marks the
        // second call as a repeat of the first.
        const PurchasePaymentInput pay{due, "CASH", "", QList<PurchasePaymentAllocationInput>{}, "sync-pay-1"};
        awaitTask(m_api->recordPayment("pur-1002", pay));
        awaitTask(m_api->recordPayment("pur-1002", pay));
        partial = awaitTask(m_api->getPurchaseDetail("pur-1002"));
        QCOMPARE(partial.paymentStatus, QStringLiteral("PAID"));
        // One payment from the seed plus the new one; recording the repeat as well would give
        // three.
        QCOMPARE(partial.payments.size(), 2);
        // Today's payment can be undone.
        awaitTask(m_api->deletePayment("pur-1002", partial.payments.last().id));
        // With that payment gone, the purchase falls back to PARTIAL, and so has an amount due
        // again for the bulk payment that follows.
        QCOMPARE(awaitTask(m_api->getPurchaseDetail("pur-1002")).paymentStatus, QStringLiteral("PARTIAL"));

        // Three ids go in but only two are counted as paid. The count relies on the undo above,
        // which left pur-1002 with something to pay.
        const BulkPayResult bulk = awaitTask(m_api->bulkPay({"pur-1002", "pur-1003", "pur-1001"}, "CASH"));
        QCOMPARE(bulk.paidCount, 2);
        // The bulk payment must also settle the supplier's balance, which was above zero at the
        // start.
        QCOMPARE(awaitTask(m_api->getSupplier("sup-rahman")).outstanding, 0.0);

        // A direct create (no offlineSyncId) joins the list and the new supplier's figures.
        awaitTask(m_api->createPurchase(
            OrderedJson::object({{"vendorName", "Fresh Farm"},
                                 {"purchaseDate", "2026-12-16"},
                                 {"paymentMethod", "CREDIT"},
                                 {"paymentStatus", "UNPAID"},
                                 {"paidAmount", 0},
                                 {"totalAmount", 260},
                                 {"items", OrderedJson::array({OrderedJson::object({{"productId", "p-eggs"},
                                                                                    {"productName", "Eggs (dozen)"},
                                                                                    {"quantity", 2},
                                                                                    {"unitCost", 130}})})}})));
        // The four seeded purchases plus the new one.
        QCOMPARE(awaitTask(m_api->getPurchases(PurchaseListQuery{})).total, 5);
        PurchaseListQuery search;
        search.search = QStringLiteral("fresh");
        // The lower-case search still finds "Fresh Farm", and 260 is 2 × 130. value(0) returns a
        // default purchase on an empty list, so a miss fails the comparison without an invalid
        // access.
        QCOMPARE(awaitTask(m_api->getPurchases(search)).data.value(0).totalAmount, 260.0);
        const QList<Supplier> withNew = awaitTask(m_api->getSuppliers());
        // Three seeded suppliers plus Fresh Farm, which came into being through the purchase's
        // vendor name, with no createSupplier call.
        QCOMPARE(withNew.size(), 4);

        const Supplier created = awaitTask(m_api->createSupplier({"Hill Tea Co", "+8801700", ""}));
        QCOMPARE(created.name, QStringLiteral("Hill Tea Co"));
        // The empty phone goes out as null and removes the number stored two lines earlier.
        const Supplier cleared = awaitTask(m_api->updateSupplier(created.id, {"Hill Tea Co", "", ""}));
        QVERIFY(!cleared.phone);
        try {
            // Names are compared without regard to case, so this one counts as taken and is
            // refused with 409.
            awaitTask(m_api->createSupplier({"hill tea co", "", ""}));
            QFAIL("a taken name is refused");
        } catch (const HttpClientError &error) {
            QCOMPARE(error.statusCode(), 409);
        }
    }

    // Each row names a role, an operation and the status expected for it. The operations are
    // shared between rows, so a difference in outcome comes from the role alone.
    void demoShopRoles_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<Call>("call");
        QTest::addColumn<int>("status");
        const Call readList = [](PurchasesApiService &api) { awaitTask(api.getPurchases(PurchaseListQuery{})); };
        const Call readSuppliers = [](PurchasesApiService &api) { awaitTask(api.getSuppliers()); };
        // Here the allocations are absent altogether, not an empty list as in the scenario above.
        const Call pay = [](PurchasesApiService &api) {
            awaitTask(api.recordPayment("pur-1003", {10, "CASH", "", std::nullopt, "sync-role"}));
        };
        const Call remove = [](PurchasesApiService &api) { awaitTask(api.deletePurchase("pur-1003")); };
        QTest::newRow("cashier reads purchases") << "CASHIER" << readList << 200;
        QTest::newRow("cashier sees no supplier") << "CASHIER" << readSuppliers << 403;
        QTest::newRow("cashier pays nothing") << "CASHIER" << pay << 403;
        QTest::newRow("stock manager pays") << "STOCK_MANAGER" << pay << 200;
        QTest::newRow("stock manager deletes nothing") << "STOCK_MANAGER" << remove << 403;
        QTest::newRow("admin deletes") << "ADMIN" << remove << 200;
        // An empty role means that no sign-in happens.
        QTest::newRow("signed out") << "" << readList << 401;
    }

    void demoShopRoles()
    {
        QFETCH(QString, role);
        QFETCH(Call, call);
        QFETCH(int, status);
        // Seeded afresh for each row, so the payment or deletion made by one role can't affect the
        // next.
        seedDemoShop(m_server.backend());
        // The signed-out row relies on no session being left over from an earlier row.
        if (!role.isEmpty())
            signInAs(role);
        // A successful call reports no status, so 200 stands for "nothing was thrown", whatever
        // success code was sent. Only an HttpClientError replaces it; another kind of exception is
        // not caught here.
        int seen = 200;
        try {
            call(*m_api);
        } catch (const HttpClientError &error) {
            seen = error.statusCode();
        }
        QCOMPARE(seen, status);
    }
};

// Runs without a GUI application, as these tests need only an event loop and the network.
QTEST_GUILESS_MAIN(TestPurchasesApiService)
#include "test_purchases_api_service.moc"
