// The customers REST client and the receive-payment sheet's state against the fake back-end:
// queries and bodies in their order, empty and broken answers, ids as one path segment, the
// amount keys and checks, the picker, the keys of the sheet, and a payment's retry-safe id
// (the same id twice is one payment on the demo shop).
#include "api_fixture.h"
#include "await_task.h"
#include "customer_json.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "view_rig.h"

#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "core/utils/app_audio.h"
#include "core/widgets/app_toast.h"
#include "domain/malformed_response.h"
#include "features/customers/customer_due.h"
#include "features/customers/data/customers_api_service.h"
#include "features/customers/widgets/receive_payment_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

using Call = std::function<void(CustomersApiService &)>;

// The id "c-1" and the name are fixed because later checks rely on them: the payment tests look
// for requests to /customers/c-1/payments and texts() expects "Rahim Traders" as the title.
Customer customerWithDue(double due)
{
    return Customer::fromJson(customerJson("c-1", "Rahim Traders", due));
}

// Splits at blanks and keeps longer words whole, so "1 2 BACK" gives three keys and the "12" in "x
// - 12" arrives as one key, not as two digits.
QStringList keySequence(const QString &sequence)
{
    return sequence.split(' ', Qt::SkipEmptyParts);
}

} // namespace

// Lets QtTest store a Call in a data table and hand it back through QFETCH. The macro has to stand
// at global scope, hence its place after the unnamed namespace and before the class that uses it.
Q_DECLARE_METATYPE(Call)

class TestCustomers : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    // Made anew for each test. A sheet is built with a reference to it, so a sheet must not
    // outlive the test function that made it; the tests keep theirs in local variables.
    std::unique_ptr<ManualTimers> m_timers;
    RecordingAudioPlayer m_audio;
    // Not reset between tests, so the number in a sheet's id depends on what ran before. Tests
    // therefore read offlineSyncId() from the sheet and do not expect a literal such as "sync-1".
    int m_ids = 0;

    FakeBackend &backend() { return m_server.backend(); }

    // Builds the sheet on the fake server's client and the manual clock. With a customer it starts
    // at the amount; with std::nullopt it starts in the picker.
    std::unique_ptr<ReceivePaymentState> sheet(std::optional<Customer> customer,
                                               std::optional<QString> country = QStringLiteral("BD"))
    {
        // The id maker counts up before it formats, so each call gives a new text: "sync-1", then
        // "sync-2". That is how confirmFlow() can tell a renewed id from a kept one.
        return std::make_unique<ReceivePaymentState>(customer, country, m_server.client(), *m_timers,
                                                     [this] { return QStringLiteral("sync-%1").arg(++m_ids); });
    }

    QStringList toasts() const { return toastMessages(); }

private slots:
    void initTestCase()
    {
        AppAudio::setPlayer(&m_audio);
        AppToast::instance().attachStack(this);
    }

    // AppAudio was given a plain pointer to a member of this object, so it is taken back before
    // the object is destroyed.
    void cleanupTestCase() { AppAudio::setPlayer(nullptr); }

    // QtTest runs this before each test function and, for the tests with a data table, before each
    // row, so rows don't see each other's requests, toasts or sounds.
    void init()
    {
        QVERIFY(m_server.start());
        m_timers = std::make_unique<ManualTimers>();
        m_audio.played.clear();
        // Toasts of an earlier test would spoil the checks that compare the full list, as
        // confirmFlow() does, or expect it empty, as picker() does. The stack is attached after
        // the reset, not before it.
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(this);
    }

    // Runs after a failed check too. By then the test function has returned and its local sheets
    // are destroyed, so nothing of theirs still refers to the clock released here.
    void cleanup()
    {
        m_timers.reset();
        m_server.stop();
    }

    // The lambdas are wrapped in Call because a row's values must have exactly the column's type;
    // a bare lambda would not match. Each one drops the awaited result, since only the query that
    // was sent matters here.
    void queries_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("query");
        QTest::newRow("directory, no search")
            << Call([](CustomersApiService &api) { awaitTask(api.getCustomerPage(1, "")); }) << "page=1&limit=10";
        // The service sends the search as it gets it, trailing blank included. Trimming is left to
        // the caller: in picker() the sheet turns " Bi " into "search=Bi".
        QTest::newRow("directory, two letters, untrimmed")
            << Call([](CustomersApiService &api) { awaitTask(api.getCustomerPage(2, "ra ")); })
            << "page=2&limit=10&search=ra ";
        QTest::newRow("picker, no search")
            << Call([](CustomersApiService &api) { awaitTask(api.getCustomers("")); }) << "limit=40";
        // Only an empty text leaves the search out. One blank is not empty, so it is sent, unlike
        // in the row above.
        QTest::newRow("picker, one blank")
            << Call([](CustomersApiService &api) { awaitTask(api.getCustomers(" ")); }) << "search= &limit=40";
        QTest::newRow("picker, as typed")
            << Call([](CustomersApiService &api) { awaitTask(api.getCustomers("a+b&c")); }) << "search=a+b&c&limit=40";
    }

    void queries()
    {
        QFETCH(Call, call);
        QFETCH(QString, query);
        CustomersApiService api(m_server.client());
        // Directory and picker ask the same path but read different shapes, so the answer follows
        // the query: with "page" an object, without it a list. The wrong shape would throw inside
        // call() and fail the row before its query is compared.
        backend().on("GET", "/customers", [](const RecordedRequest &request) {
            return request.query.hasQueryItem("page") ? FakeResponse::json(QJsonObject{})
                                                      : FakeResponse::json(QJsonArray{});
        });
        call(api);
        QCOMPARE(m_server.lastQuery("GET", "/customers"), query);
        // The query as one text can't show whether the "&" belongs to the value or starts a new
        // item. Decoding the "search" item by itself proves that "a+b&c" arrived whole and was not
        // cut to "a+b".
        if (query.contains('+'))
            QCOMPARE(backend().requests().last().query.queryItemValue("search", QUrl::FullyDecoded),
                     QStringLiteral("a+b&c"));
    }

    // Bodies are compared byte for byte, so the rows fix the order of the keys and the form of the
    // numbers as well as the values.
    void bodies_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // An empty phone or address is sent as an empty text and not left out of the body.
        QTest::newRow("create, empty phone and address") << Call([](CustomersApiService &api) {
            awaitTask(api.createCustomer({"Karim", "", ""}));
        }) << "POST"
                                                         << "/customers"
                                                         << QByteArray(R"({"name":"Karim","phone":"","address":""})");
        QTest::newRow("update, as given") << Call([](CustomersApiService &api) {
            awaitTask(api.updateCustomer("c-1", {" Karim", "017", "Road 1"}));
        }) << "PUT"
                                          << "/customers/c-1"
                                          << QByteArray(R"({"name":" Karim","phone":"017","address":"Road 1"})");
        QTest::newRow("payment without a note")
            << Call([](CustomersApiService &api) {
                   // The input lists the sync id before the note, while the body has "notes"
                   // before "offlineSyncId". Swapping the last two values here would still
                   // compile, as both are texts.
                   awaitTask(api.recordPayment("c-1", {250.5, "CASH", "s-1", ""}));
               })
            << "POST"
            << "/customers/c-1/payments"
            << QByteArray(R"({"amount":250.5,"paymentMethod":"CASH","notes":"","offlineSyncId":"s-1"})");
        QTest::newRow("payment with a note")
            << Call([](CustomersApiService &api) {
                   // A whole amount keeps its decimal point: 100 goes out as 100.0.
                   awaitTask(api.recordPayment("c-1", {100, "BKASH", "s-2", "June"}));
               })
            << "POST"
            << "/customers/c-1/payments"
            << QByteArray(R"({"amount":100.0,"paymentMethod":"BKASH","notes":"June","offlineSyncId":"s-2"})");
    }

    void bodies()
    {
        QFETCH(Call, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        CustomersApiService api(m_server.client());
        // One customer answers all the rows. Creating and updating need its keys; recording a
        // payment does not, as confirmFlow() succeeds with an empty object.
        backend().on(method, path, FakeResponse::json(201, customerJson("c-1", "Karim", 0)));
        call(api);
        const QList<RecordedRequest> sent = backend().requestsTo(method, path);
        // The count comes first because QCOMPARE leaves the function on failure, so sent[0] is
        // read only when there is exactly one request.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].body, body);
    }

    // A JSON null stands for "nothing there": statistics, pages and lists read it as their empty
    // value, while a single customer can't be built from it and throws.
    void emptyAnswers()
    {
        CustomersApiService api(m_server.client());
        for (const char *path :
             {"/customers", "/customers/stats", "/customers/:id", "/customers/:id/ledger", "/customers/:id/sales"})
            backend().on("GET", path, FakeResponse::json(QJsonValue()));
        backend().on("POST", "/customers", FakeResponse::json(QJsonValue()));
        QCOMPARE(awaitTask(api.getStats()), CustomerStats{});
        const Paginated<Customer> page = awaitTask(api.getCustomerPage(1, ""));
        QVERIFY(page.data.isEmpty());
        QCOMPARE(page.total, 0);
        QCOMPARE(page.totalPages, 0);
        QVERIFY(awaitTask(api.getCustomers("")).isEmpty());
        QVERIFY(awaitTask(api.getLedger("c-1")).isEmpty());
        QVERIFY(awaitTask(api.getCustomerSales("c-1")).isEmpty());
        // The sales list sits under "data", so null can come at two levels, as the whole answer or
        // as the value of that key. Both read as an empty list.
        backend().on("GET", "/customers/:id/sales", FakeResponse::json(QJsonObject{{"data", QJsonValue()}}));
        QVERIFY(awaitTask(api.getCustomerSales("c-1")).isEmpty());
        // A customer's required keys are missing.
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(api.getCustomer("c-1")));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(api.createCustomer({"Karim", "", ""})));
    }

    // The counterpart of emptyAnswers(): null may mean empty, but a value of the wrong type must
    // throw and not be taken for an empty list or a zero.
    void brokenAnswers_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("body");
        const Call picker = [](CustomersApiService &api) { awaitTask(api.getCustomers("")); };
        const Call page = [](CustomersApiService &api) { awaitTask(api.getCustomerPage(1, "")); };
        const Call ledger = [](CustomersApiService &api) { awaitTask(api.getLedger("c-1")); };
        const Call sales = [](CustomersApiService &api) { awaitTask(api.getCustomerSales("c-1")); };
        const Call stats = [](CustomersApiService &api) { awaitTask(api.getStats()); };
        QTest::newRow("picker answers an object") << picker << "/customers" << QJsonValue(QJsonObject{});
        QTest::newRow("a picker row is a number") << picker << "/customers" << QJsonValue(QJsonArray{1});
        // One bad row fails the whole list. It must not be skipped, or a customer would silently
        // be absent from the picker.
        QTest::newRow("a picker row lacks its name")
            << picker << "/customers" << QJsonValue(QJsonArray{QJsonObject{{"id", "c-1"}}});
        // An empty list is a good picker answer and a broken directory answer; for an empty object
        // it is the other way round, as the first row shows.
        QTest::newRow("directory answers a list") << page << "/customers" << QJsonValue(QJsonArray{});
        QTest::newRow("ledger answers an object") << ledger << "/customers/:id/ledger" << QJsonValue(QJsonObject{});
        QTest::newRow("a ledger row is a text") << ledger << "/customers/:id/ledger" << QJsonValue(QJsonArray{"x"});
        QTest::newRow("sales data is a text")
            << sales << "/customers/:id/sales" << QJsonValue(QJsonObject{{"data", "none"}});
        QTest::newRow("a sale is a number")
            << sales << "/customers/:id/sales" << QJsonValue(QJsonObject{{"data", QJsonArray{3}}});
        QTest::newRow("stats answers a list") << stats << "/customers/stats" << QJsonValue(QJsonArray{});
        // A flag must not be converted to a number, which would turn true into a count of 1.
        QTest::newRow("stats count is a flag")
            << stats << "/customers/stats" << QJsonValue(QJsonObject{{"totalCustomers", true}});
    }

    void brokenAnswers()
    {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QJsonValue, body);
        CustomersApiService api(m_server.client());
        backend().on("GET", path, FakeResponse::json(body));
        // The check needs the exception to travel from the awaited task through call() to this
        // line. No exception, or one of another type, fails the row.
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, call(api));
    }

    void idsAreOnePathSegment()
    {
        CustomersApiService api(m_server.client());
        backend().on("GET", "/customers/:id/ledger", FakeResponse::json(QJsonArray{}));
        // With its slashes left as they are, this id would make the path resolve to
        // /customers/stats/ledger. Encoded as %2F they stay inside one segment, and the request
        // still reaches the ledger route.
        awaitTask(api.getLedger("a/../stats"));
        QCOMPARE(backend().requests().last().rawPath, QStringLiteral("/api/customers/a%2F..%2Fstats/ledger"));
        // Forgets the ledger request, so that the last check of this test counts only what the
        // refused ids may have sent.
        backend().clearRequests();
        // Encoding can't protect "." and "..", since URLs treat them as path steps, and an empty
        // id would leave a path without its segment. Such ids are refused before anything is sent.
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(api.getCustomer("..")));
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(api.recordPayment("", {1, "CASH", "s", ""})));
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(api.updateCustomer(".", {"A", "", ""})));
        QVERIFY(backend().requests().isEmpty());
    }

    // The same "offlineSyncId" twice is one payment; more than the due is refused.
    void demoShopPaymentsCountOnce()
    {
        seedDemoShop(backend());
        ApiFixture::signInAs("CASHIER");
        CustomersApiService api(m_server.client());
        const Customer before = awaitTask(api.getCustomer("c-rahim"));
        // The payment of 100 below has to fit into the due, or the shop would refuse it and the
        // test would prove nothing about repeats.
        QVERIFY(before.totalDue > 100);
        const int entries = int(awaitTask(api.getLedger("c-rahim")).size());
        QVERIFY(!awaitTask(api.getCustomerSales("c-rahim")).isEmpty());
        const CustomerStats stats = awaitTask(api.getStats());
        QCOMPARE(stats.customersWithDue, 2);

        const CustomerPaymentInput payment{100, "CASH", "sync-demo-1", ""};
        // The same input goes out twice and neither call may throw, so a repeat is answered like a
        // success. The due then falls by 100, not 200, and the ledger grows by one entry.
        awaitTask(api.recordPayment("c-rahim", payment));
        awaitTask(api.recordPayment("c-rahim", payment));
        QCOMPARE(awaitTask(api.getCustomer("c-rahim")).totalDue, before.totalDue - 100);
        QCOMPARE(awaitTask(api.getLedger("c-rahim")).size(), entries + 1);
        // The old due is now 100 more than what is left, so this payment is too high. It carries a
        // new id, as one already used would stand for the earlier payment. The exception is caught
        // by hand because its status code is checked too.
        try {
            awaitTask(api.recordPayment("c-rahim", {before.totalDue, "CASH", "sync-demo-2", ""}));
            QFAIL("more than the due is refused");
        } catch (const HttpClientError &error) {
            QCOMPARE(error.statusCode(), 400);
        }

        // The directory pages and the picker list share the path.
        QCOMPARE(awaitTask(api.getCustomerPage(1, "")).total, 3);
        QCOMPARE(awaitTask(api.getCustomers("rahim")).size(), 1);
        const Customer created = awaitTask(api.createCustomer({"Hasan Store", "+88017", ""}));
        // An update replaces all three fields: the empty phone clears "+88017", and it reads back
        // as no value, not as an empty text.
        const Customer renamed = awaitTask(api.updateCustomer(created.id, {"Hasan Stores", "", "Road 7"}));
        QCOMPARE(renamed.address, std::optional<QString>("Road 7"));
        QVERIFY(!renamed.phone);
    }

    void amountKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        // A zero standing alone gives way to the next digit, so "0", "0", "5" leaves "5". Before a
        // point it stays, as the row "zero point" shows.
        QTest::newRow("a leading zero is replaced") << "0 0 5"
                                                    << "5";
        QTest::newRow("one point") << ". ."
                                   << ".";
        QTest::newRow("back on empty") << "BACK"
                                       << "";
        QTest::newRow("zero point") << "0 ."
                                    << "0.";
        QTest::newRow("back") << "1 2 BACK"
                              << "1";
        // Only two places are taken after the point: 5.10 is full, so the 9 is dropped and the
        // text is neither rounded nor cleared.
        QTest::newRow("a third decimal is not taken") << "5 . 1 0 9"
                                                      << "5.10";
        QTest::newRow("long") << "9 9 9 9 9 9 9"
                              << "9999999";
        // "12" is a single key here and is ignored as a whole, just like "x" and "-".
        QTest::newRow("other keys") << "x - 12"
                                    << "";
    }

    void amountKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        auto state = sheet(customerWithDue(80));
        for (const QString &key : keySequence(keys))
            state->handleNumpad(key);
        QCOMPARE(state->amountText(), text);
        // The display shows "0" for an empty amount, but the amount text itself stays empty, so
        // the next digit does not have to replace a zero.
        QCOMPARE(state->readout(), text.isEmpty() ? QStringLiteral("0") : text);
        // The type shrinks from seven characters on. Only the row "long" gets there, with 9999999;
        // the others keep 40 pixels.
        QCOMPARE(state->readoutPixelSize(), text.size() >= 7 ? 30 : 40);
    }

    // An amount can be neither valid nor an overpay: zero, or more than the maximum. That is why
    // the two flags have columns of their own.
    void validity_data()
    {
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("overpay");
        QTest::newRow("the due itself") << 12.34 << "1 2 . 3 4" << true << false;
        QTest::newRow("one cent more") << 12.34 << "1 2 . 3 5" << false << true;
        QTest::newRow("the point alone reads 0") << 10.0 << "." << false << false;
        QTest::newRow("zero") << 10.0 << "0 . 0 0" << false << false;
        QTest::newRow("no due") << 0.0 << "5" << false << true;
        QTest::newRow("the maximum") << 1e8 << "9 9 9 9 9 9 9" << true << false;
        // The due of 1e8 is far above 9999999.01, so the amount is refused by the maximum alone
        // and is not reported as an overpay.
        QTest::newRow("past the maximum") << 1e8 << "9 9 9 9 9 9 9 . 0 1" << false << false;
        // 5.1 and 5.10 are the same amount, so a missing last zero changes nothing: it is valid
        // and not over the due.
        QTest::newRow("under the due") << 5.10 << "5 . 1" << true << false;
    }

    void validity()
    {
        QFETCH(double, due);
        QFETCH(QString, keys);
        QFETCH(bool, valid);
        QFETCH(bool, overpay);
        auto state = sheet(customerWithDue(due));
        for (const QString &key : keySequence(keys))
            state->handleNumpad(key);
        QCOMPARE(state->isValid(), valid);
        QCOMPARE(state->overpay(), overpay);
        QCOMPARE(state->canConfirm(), valid);
        // The amount is part of the button's text only when it can be confirmed; otherwise the
        // plain label is left. The start alone is compared because the formatted amount follows
        // the separator.
        if (valid)
            QVERIFY(state->confirmLabel().startsWith(QStringLiteral("customers.receive_payment · ")));
        else
            QCOMPARE(state->confirmLabel(), QStringLiteral("customers.receive_payment"));
        if (overpay)
            QVERIFY(state->overDueText().startsWith(due > 0 ? "customers.overDue" : "customers.noDue"));
    }

    void texts()
    {
        auto state = sheet(customerWithDue(80));
        QCOMPARE(state->title(), QStringLiteral("Rahim Traders"));
        QVERIFY(state->subtitle().startsWith(QStringLiteral("customers.total_due: ")));
        QVERIFY(state->showFullDue());
        QVERIFY(state->fullDueLabel().startsWith(QStringLiteral("customers.fullDue · ")));
        // Fills in the short form, "80" and not "80.00"; shortTexts() covers how that form is
        // made.
        state->fillFullDue();
        QCOMPARE(state->amountText(), QStringLiteral("80"));
        // The quick-pay tenders of the market: no split, no credit; "CASH" is the start.
        QVERIFY(!state->methods().contains("SPLIT") && !state->methods().contains("CREDIT"));
        QCOMPARE(state->method(), QStringLiteral("CASH"));
        // Comparing each label with its own upper-case form checks the case without fixing the
        // wording of any tender.
        for (const QString &code : state->methods())
            QCOMPARE(state->methodLabel(code), state->methodLabel(code).toUpper());

        auto none = sheet(customerWithDue(0));
        QCOMPARE(none->subtitle(), QStringLiteral("customers.noDue"));
        QVERIFY(!none->showFullDue());
        auto picker = sheet(std::nullopt);
        QCOMPARE(picker->title(), QStringLiteral("customers.receive_payment"));
        QCOMPARE(picker->subtitle(), QStringLiteral("customers.pickCustomer"));
        QVERIFY(!picker->isValid());
    }

    void shortTexts_data()
    {
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("filled");
        QTest::newRow("whole") << 80.0 << "80";
        QTest::newRow("cents") << 12.25 << "12.25";
        // Default number formatting keeps six significant digits and would change to an exponent
        // here, a text the amount field could not use.
        QTest::newRow("a million, not 1e+06") << 1000000.0 << "1000000";
        QTest::newRow("one decimal") << 1500.5 << "1500.5";
    }

    void shortTexts()
    {
        QFETCH(double, due);
        QFETCH(QString, filled);
        QCOMPARE(ReceivePaymentState::trimZero(due), filled);
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("latin") << "rahim"
                               << "R";
        QTest::newRow("empty") << ""
                               << "?";
        // The initial is the first character as a reader sees it, which can be several code
        // points. Taking only the first one would lose the vowel sign here, or the accent in the
        // next row.
        QTest::newRow("bengali cluster") << QString::fromUtf8("কা লাম") << QString::fromUtf8("কা");
        QTest::newRow("accent") << QString::fromUtf8("e\u0301lan") << QString::fromUtf8("E\u0301");
    }

    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(ReceivePaymentState::initialOf(name), initial);
    }

    // Dues are weighed at the cent, half a cent away from zero, by the list, the detail and the
    // sheet alike.
    void dueAtTheCent_data()
    {
        QTest::addColumn<double>("due");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("over");
        QTest::newRow("owed") << 120.0 << "owed" << 120.0 << false;
        QTest::newRow("a cent over") << 120.0 << "owed" << 120.01 << true;
        QTest::newRow("under half a cent is settled") << 0.004 << "settled" << 0.0 << false;
        // 0.005 rounds to 0.01, so something is owed; 0.004 in the row above rounds to 0.00 and is
        // settled.
        QTest::newRow("half a cent rounds up") << 0.005 << "owed" << 0.0 << false;
        // -0.005 rounds to -0.01, a credit. Even an amount of 0 is more than that, so it counts as
        // over the due.
        QTest::newRow("half a cent of credit") << -0.005 << "credit" << 0.0 << true;
        // 50.004 rounds to 50.00, the due itself, so the surplus below half a cent is not an
        // overpay.
        QTest::newRow("a hair over is the same cent") << 50.0 << "owed" << 50.004 << false;
    }

    void dueAtTheCent()
    {
        QFETCH(double, due);
        QFETCH(QString, tone);
        QFETCH(double, amount);
        QFETCH(bool, over);
        QCOMPARE(dueTone(due, QStringLiteral("owed"), QStringLiteral("credit"), QStringLiteral("settled")), tone);
        QCOMPARE(exceedsDue(amount, due), over);
    }

    // A failed payment keeps everything, the id included; the retry sends the same id, and the
    // success renews it, plays the sound, shows the toast and answers true. Sent amounts are in
    // cents.
    void confirmFlow()
    {
        // The queued answer is used once and goes before the standing one, so the first confirm
        // fails with 500 and the retry gets 201.
        backend().enqueue("POST", "/customers/:id/payments", FakeResponse::error(500, "BOOM", "Ledger is locked"));
        backend().on("POST", "/customers/:id/payments", FakeResponse::json(201, QJsonObject{}));
        ReportedErrors reported;
        auto state = sheet(customerWithDue(5.10));
        for (const QString &key : keySequence("5 . 1 0 9"))
            state->handleNumpad(key);
        state->selectMethod("BKASH");
        // Read before the first confirm, because a success replaces the id and the sent bodies
        // could no longer be compared with it.
        const QString firstId = state->offlineSyncId();
        state->confirm();
        // Checked before the event loop runs again: confirm() must set the busy state at once, or
        // a quick second press could send another payment.
        QVERIFY(state->busy());
        QVERIFY(!state->canClose());
        QVERIFY(!state->requestClose());
        state->confirm(); // ignored while busy
        QTRY_VERIFY(!state->busy());
        QCOMPARE(toasts(), QStringList{"Ledger is locked"});
        QCOMPARE(state->amountText(), QStringLiteral("5.10"));
        QCOMPARE(state->method(), QStringLiteral("BKASH"));
        QCOMPARE(state->offlineSyncId(), firstId);
        QVERIFY(!state->isFinished());
        QCOMPARE(reported.count(), 1);

        state->confirm();
        QTRY_VERIFY(state->isFinished());
        // The outer optional says that the sheet has closed, the inner one holds its answer.
        // Escape in enterAndEscape() gives the outer with an empty inner.
        QCOMPARE(state->result().value(), std::optional<std::optional<bool>>(true));
        QVERIFY(state->offlineSyncId() != firstId);
        QCOMPARE(m_audio.played.size(), 1);
        QVERIFY(m_audio.played[0].contains("success"));
        QVERIFY(toasts().contains("customers.payment_success"));
        const QList<RecordedRequest> sent = backend().requestsTo("POST", "/customers/c-1/payments");
        // Three calls of confirm() made two requests, which shows that the one during the busy
        // time sent nothing. Equal bodies then show that the retry kept the id.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].body, sent[1].body);
        QCOMPARE(sent[1].body, QByteArray(R"({"amount":5.1,"paymentMethod":"BKASH","notes":"","offlineSyncId":")") +
                                   firstId.toUtf8() + "\"}");
    }

    // A sheet released while its payment runs drops the answer.
    void releasedSheetDropsTheAnswer()
    {
        // The delay leaves time to release and destroy the sheet first. The wait of 300 ms below
        // is longer than these 150, so the answer does arrive, and a sound would show that it was
        // still handled.
        backend().on("POST", "/customers/:id/payments", FakeResponse::json(201, QJsonObject{}).after(150));
        auto state = sheet(customerWithDue(50));
        state->handleNumpad("5");
        state->confirm();
        state->viewGone();
        QVERIFY(state->isFinished());
        state.reset();
        QTest::qWait(300);
        QVERIFY(m_audio.played.isEmpty());
    }

    // Largest dues first (ties keep the server's order); one letter changes nothing; an older
    // answer never replaces a newer search's rows; a failure keeps the rows.
    void picker()
    {
        backend().on("GET", "/customers",
                     FakeResponse::json(QJsonArray{customerJson("a", "Anis", 10), customerJson("b", "Bina", 300),
                                                   customerJson("c", "Chan", 10), customerJson("d", "Dip", -5)}));
        auto state = sheet(std::nullopt);
        // The picker counts as loading from the start, before startPicker() sends anything, so it
        // does not look like an empty list.
        QVERIFY(state->pickerLoading());
        state->startPicker();
        QTRY_VERIFY(!state->pickerLoading());
        QStringList order;
        for (const Customer &c : state->rows())
            order.append(c.id);
        // 300 comes first, the two dues of 10 stay in the order a, c, and the credit of -5 is
        // last.
        QCOMPARE(order, (QStringList{"b", "a", "c", "d"}));
        QCOMPARE(state->pickerRows().value(0).toMap().value("tone").toString(), QStringLiteral("red"));
        QCOMPARE(state->pickerRows().value(3).toMap().value("tone").toString(), QStringLiteral("green"));
        QCOMPARE(m_server.lastQuery("GET", "/customers"), QStringLiteral("limit=40"));

        backend().clearRequests();
        state->setSearchText("B");
        // The search waits 300 ms on the manual clock. This stops one millisecond short, when
        // nothing may have been sent yet.
        m_timers->advance(299ms);
        QCOMPARE(backend().requests().size(), 0);
        m_timers->advance(1ms);
        QTRY_VERIFY(!state->pickerLoading());
        // Cached: the same query as the empty one.
        state->setSearchText(" Bi ");
        m_timers->advance(300ms);
        QTRY_COMPARE(m_server.lastQuery("GET", "/customers"), QStringLiteral("search=Bi&limit=40"));

        // The queued answers go out in order: "Ol" gets the slow one, "Ne" the fast one. The clock
        // is advanced after each text so that both searches are really sent.
        backend().enqueue("GET", "/customers",
                          FakeResponse::json(QJsonArray{customerJson("old", "Old", 1)}).after(400));
        backend().enqueue("GET", "/customers", FakeResponse::json(QJsonArray{customerJson("new", "New", 1)}));
        state->setSearchText("Ol");
        m_timers->advance(300ms);
        state->setSearchText("Ne");
        m_timers->advance(300ms);
        QTRY_COMPARE(state->rows().value(0).id, QStringLiteral("new"));
        QVERIFY(!state->pickerLoading());
        // Longer than the 400 ms delay, so the old answer has arrived by the next check and must
        // have been dropped.
        QTest::qWait(500);
        QCOMPARE(state->rows().value(0).id, QStringLiteral("new"));

        backend().on("GET", "/customers", FakeResponse::error(500, "BOOM", "down"));
        state->setSearchText("Zed");
        m_timers->advance(300ms);
        QTRY_VERIFY(!state->pickerLoading());
        QCOMPARE(state->rows().value(0).id, QStringLiteral("new"));
        // A failed search is quiet, unlike a failed payment, whose message confirmFlow() finds as
        // a toast.
        QVERIFY(toasts().isEmpty());

        // A pick keeps the amount text and method; the back arrow clears both selection and amount.
        state->selectRow(0);
        QVERIFY(state->hasCustomer());
        QVERIFY(state->showBackArrow());
        state->handleNumpad("1");
        state->clearSelection();
        QVERIFY(!state->hasCustomer());
        QCOMPARE(state->amountText(), QString());
        QCOMPARE(state->searchText(), QString());
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<bool>("claimed");
        QTest::addColumn<QString>("amount"); // after "1" was typed
        QTest::newRow("digit") << int(Qt::Key_7) << "7" << false << true << "17";
        // A held key goes on typing: its repeats are claimed like a first press.
        QTest::newRow("held digit repeats") << int(Qt::Key_0) << "0" << true << true << "10";
        QTest::newRow("point") << int(Qt::Key_Period) << "." << false << true << "1.";
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "" << false << true << "";
        QTest::newRow("delete") << int(Qt::Key_Delete) << "" << false << true << "";
        // QChar::isDigit() would accept this digit and the next, but the amount takes 0 to 9 only.
        // The event is passed on and the amount stays "1".
        QTest::newRow("bengali digit passes on") << 0 << QString::fromUtf8("৭") << false << false << "1";
        QTest::newRow("arabic-indic digit passes on") << 0 << QString::fromUtf8("٧") << false << false << "1";
        QTest::newRow("a letter passes on") << int(Qt::Key_A) << "a" << false << false << "1";
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, autoRepeat);
        QFETCH(bool, claimed);
        QFETCH(QString, amount);
        auto state = sheet(customerWithDue(500));
        state->handleNumpad("1");
        const QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
        QCOMPARE(state->handleKey(press), claimed);
        QCOMPARE(state->amountText(), amount);
        // Releases are not claimed, even for a key whose press was; otherwise one stroke could
        // type twice.
        const QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QVERIFY(!state->handleKey(release));

        // In the picker every key passes on.
        auto picker = sheet(std::nullopt);
        QVERIFY(!picker->handleKey(press));
        // Escape too is left to others while no customer is chosen; with a customer the sheet
        // handles it itself, as enterAndEscape() shows.
        QVERIFY(!picker->handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)));
    }

    // Enter confirms; Escape during a held payment is consumed and the sheet stays; after the
    // answer the sheet answers true. Escape otherwise closes with no result.
    void enterAndEscape()
    {
        backend().on("POST", "/customers/:id/payments", FakeResponse::json(201, QJsonObject{}).after(200));
        auto state = sheet(customerWithDue(50));
        // Puts the sheet's handler into the shared key filter, so dispatch() reaches it. The
        // second sheet below does not register and is asked through handleKey() directly.
        state->listenToKeys();
        state->handleNumpad("2");
        QVERIFY(AppKeyFilter::instance().dispatch(QKeyEvent(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier)));
        QVERIFY(state->busy());
        // A result of true means the key was consumed. It goes no further, yet the sheet stays
        // open because its payment is still running.
        QVERIFY(AppKeyFilter::instance().dispatch(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)));
        QVERIFY(!state->isFinished());
        QTRY_VERIFY(state->isFinished());
        QCOMPARE(state->result().value(), std::optional<std::optional<bool>>(true));
        // Finished: the handler is gone.
        QVERIFY(!AppKeyFilter::instance().dispatch(QKeyEvent(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5")));

        auto other = sheet(customerWithDue(50));
        other->handleNumpad("2");
        QVERIFY(other->handleKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier)));
        QVERIFY(other->isFinished());
        QCOMPARE(other->result().value(), std::make_optional(std::optional<bool>()));
        // The one request belongs to the first sheet: closing the second with Escape sent nothing,
        // though a valid amount had been typed.
        QCOMPARE(backend().count("POST", "/customers/c-1/payments"), 1);
    }
};

// Supplies main() with the application object and event loop that the waits need. The .moc include
// after it is required because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestCustomers)
#include "test_customers.moc"
