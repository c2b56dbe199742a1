// The shared client's global step against the fake back-end: session and store headers, the
// hooks for expiry, maintenance, deactivation and country, and the security-PIN resend.
#include "fake_backend.h"
#include "fixtures.h"
#include "network_test_util.h"

#include "core/network/api_client.h"
#include "core/services/build_info.h"
#include "platform/preferences.h"

#include <QJsonObject>
#include <QTest>
#include <QTimer>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

// Lets QList<SecurityPinReason> be a column type for QTest::addColumn and QFETCH in the PIN resend
// test. The macro has to stand outside any namespace, hence the qualified name.
Q_DECLARE_METATYPE(tillora::SecurityPinReason)

namespace {

// Preference under which the active store's id is kept. Tests write it directly and expect its
// value back as the x-store-id header. The preferences are shared between tests, so init() and
// cleanup() both remove it.
const QString kStoreKey = QStringLiteral("active_store_id");

// What the hooks were called with during one test. Lists are used where an argument matters, so a
// single comparison checks the number of calls, their order and their values.
struct HookCalls {
    int unauthorized = 0;
    QStringList maintenance; // "message|custom"
    QStringList deactivated;
    QStringList countries;
};

// The status is the same 403 for each PIN refusal, so only the code in the body tells the client
// which reason to prompt with.
FakeResponse pinRefusal(const QString &code)
{
    return FakeResponse::error(403, code, QStringLiteral("PIN needed"));
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so a row starts
// with its own back-end and client. The session token and the hooks are static in ApiClient and
// would leak into the next row without the resets.
class TestApiClient : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeBackend> m_backend;
    // Declared after m_backend so that it is destroyed before it, the same order cleanup() uses.
    std::unique_ptr<HttpClient> m_client;
    HookCalls m_calls;

    // Opt-in rather than part of init(), because unsetHooksAreSkipped() needs these hooks left
    // empty. The lambdas capture this and sit in static members, so they must not be called once
    // the test object is gone.
    void installHooks()
    {
        // Folds both arguments into one string, so message "x" with custom false is recorded as
        // "x|standard".
        ApiClient::onMaintenance = [this](const QString &message, bool custom) {
            m_calls.maintenance.append(message + (custom ? "|custom" : "|standard"));
        };
        ApiClient::onOrganizationDeactivated = [this](const QString &message) { m_calls.deactivated.append(message); };
        ApiClient::onOrganizationCountry = [this](const QString &code) { m_calls.countries.append(code); };
    }

private slots:
    // Static state is reset before the new client is set up, so nothing from an earlier row
    // reaches initialize(). If the back-end fails to start, QVERIFY returns before a client is
    // made for it, and Qt Test skips the test function but still runs cleanup().
    void init()
    {
        ApiClient::resetForTests();
        Preferences::shared().remove(kStoreKey);
        m_calls = HookCalls{};
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        // The callback for an expired session is handed over here, unlike the other hooks, which
        // are assigned as static members. It is therefore active in each test that doesn't call
        // initialize() again.
        ApiClient::initialize(*m_client, [this] { ++m_calls.unauthorized; });
    }

    // Also runs after a failed init(), when m_client may still be null; resetting an empty
    // unique_ptr does nothing. The client goes first, so it doesn't outlive the server it talks
    // to.
    void cleanup()
    {
        m_client.reset();
        m_backend.reset();
        ApiClient::resetForTests();
        Preferences::shared().remove(kStoreKey);
    }

    void sharedClientSettings()
    {
        HttpClient &shared = ApiClient::client();
        // Compares addresses, not settings: both calls must return the same object.
        QCOMPARE(&shared, &ApiClient::client());
        QCOMPARE(shared.baseUrl(), QUrl(configuredApiBase()));
        QCOMPARE(shared.connectTimeout(), 10s);
        QCOMPARE(shared.receiveTimeout(), 10s);
        QCOMPARE(shared.sendTimeout(), 0ms);
        QCOMPARE(shared.defaultHeaders().value("content-type"), QByteArray("application/json"));

        // Calling it again replaces the step instead of running it twice.
        ApiClient::initialize(*m_client, [this] { ++m_calls.unauthorized; });
        // init() has already installed the step once on this client, so a second initialize() that
        // appended would give 2. The cast counts just this type, which keeps other interceptors
        // out of the sum.
        int global = 0;
        for (const auto &step : m_client->interceptors())
            global += dynamic_cast<ApiGlobalInterceptor *>(step.get()) ? 1 : 0;
        QCOMPARE(global, 1);
    }

    void sessionAndStoreHeaders_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("activeStore");
        QTest::addColumn<QByteArray>("callerAuth");
        QTest::addColumn<QByteArray>("callerStore");
        QTest::addColumn<QByteArray>("sentAuth"); // empty: not sent
        QTest::addColumn<QByteArray>("sentStore");
        QTest::newRow("token and store") << "tok"
                                         << "st-1" << QByteArray() << QByteArray() << QByteArray("Bearer tok")
                                         << QByteArray("st-1");
        // The two headers have opposite precedence: the session token overrides the caller's
        // Authorization, while a store id given by the caller wins over the stored one ("st-9" is
        // sent, not "st-1").
        QTest::newRow("caller's store kept, caller's auth replaced")
            << "tok"
            << "st-1" << QByteArray("Bearer old") << QByteArray("st-9") << QByteArray("Bearer tok")
            << QByteArray("st-9");
        QTest::newRow("signed out, no store") << ""
                                              << "" << QByteArray() << QByteArray() << QByteArray() << QByteArray();
        // With an empty token the caller's Authorization is left alone. The store header does not
        // depend on a session, so "st-1" is still added.
        QTest::newRow("signed out keeps the caller's auth")
            << ""
            << "st-1" << QByteArray("Bearer own") << QByteArray() << QByteArray("Bearer own") << QByteArray("st-1");
    }

    void sessionAndStoreHeaders()
    {
        QFETCH(QString, token);
        QFETCH(QString, activeStore);
        QFETCH(QByteArray, callerAuth);
        QFETCH(QByteArray, callerStore);
        QFETCH(QByteArray, sentAuth);
        QFETCH(QByteArray, sentStore);
        ApiClient::setSessionToken(token);
        // An empty column leaves the key absent, as init() made it, instead of storing an empty
        // string.
        if (!activeStore.isEmpty())
            Preferences::shared().setString(kStoreKey, activeStore);
        m_backend->on("GET", "/users/me", FakeResponse::json(QJsonObject{}));

        RequestOptions options;
        options.path = "/users/me";
        // Headers are set only when the row gives a value, so an empty column means the caller did
        // not pass the header at all.
        if (!callerAuth.isEmpty())
            options.headers.set("Authorization", callerAuth);
        if (!callerStore.isEmpty())
            options.headers.set("x-store-id", callerStore);
        awaitTask(m_client->request(options));

        const RecordedRequest sent = m_backend->requests().last();
        // Presence is checked apart from the value, because a missing header also reads as an
        // empty array and would otherwise look the same as one sent empty.
        QCOMPARE(sent.hasHeader("authorization"), !sentAuth.isEmpty());
        QCOMPARE(sent.header("authorization"), sentAuth);
        QCOMPARE(sent.hasHeader("x-store-id"), !sentStore.isEmpty());
        QCOMPARE(sent.header("x-store-id"), sentStore);
    }

    // Each row states the expected calls of all four hooks, so it also proves that the ones it
    // isn't about stayed silent.
    void globalHooks_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QByteArray>("country");
        QTest::addColumn<int>("unauthorized");
        QTest::addColumn<QStringList>("maintenance");
        QTest::addColumn<QStringList>("deactivated");
        QTest::addColumn<QStringList>("countries");

        const QJsonObject none;
        QTest::newRow("401 of a session")
            << true << 401 << none << QByteArray() << 1 << QStringList() << QStringList() << QStringList();
        // Without a session there is nothing to expire: the 401 just means the sign-in was
        // refused, so the callback count stays 0.
        QTest::newRow("401 of a sign-in without token")
            << false << 401 << QJsonObject{{"message", "Wrong password"}} << QByteArray() << 0 << QStringList()
            << QStringList() << QStringList();
        // The country header is read from error answers too, and handling the 401 does not stop it
        // from being reported.
        QTest::newRow("401 also reports the country")
            << true << 401 << none << QByteArray("BD") << 1 << QStringList() << QStringList() << QStringList{"BD"};
        // The surrounding spaces are deliberate: the message must reach the hook untrimmed.
        QTest::newRow("maintenance, custom text")
            << true << 503 << QJsonObject{{"code", "MAINTENANCE_MODE"}, {"message", " Back at 5 "}, {"custom", true}}
            << QByteArray() << 0 << QStringList{" Back at 5 |custom"} << QStringList() << QStringList();
        // A missing message is passed on as an empty string and a missing custom flag counts as
        // false, which gives "|standard". Deactivation differs: there a default sentence is filled
        // in.
        QTest::newRow("maintenance without message")
            << true << 503 << QJsonObject{{"code", "MAINTENANCE_MODE"}} << QByteArray() << 0 << QStringList{"|standard"}
            << QStringList() << QStringList();
        // The flag here is the string "true", and only a JSON boolean true makes the message
        // custom.
        QTest::newRow("maintenance, custom not exactly true")
            << true << 503 << QJsonObject{{"code", "MAINTENANCE_MODE"}, {"message", "x"}, {"custom", "true"}}
            << QByteArray() << 0 << QStringList{"x|standard"} << QStringList() << QStringList();
        QTest::newRow("503 of another code") << true << 503 << QJsonObject{{"code", "OVERLOADED"}} << QByteArray() << 0
                                             << QStringList() << QStringList() << QStringList();
        QTest::newRow("deactivated with message")
            << true << 403 << QJsonObject{{"code", "ORGANIZATION_DEACTIVATED"}, {"message", "Unpaid"}} << QByteArray()
            << 0 << QStringList() << QStringList{"Unpaid"} << QStringList();
        QTest::newRow("deactivated without message")
            << true << 403 << QJsonObject{{"code", "ORGANIZATION_DEACTIVATED"}} << QByteArray() << 0 << QStringList()
            << QStringList{"Your organization has been deactivated."} << QStringList();
        QTest::newRow("403 of another code") << true << 403 << QJsonObject{{"code", "FORBIDDEN"}} << QByteArray() << 0
                                             << QStringList() << QStringList() << QStringList();
        QTest::newRow("success reports the country")
            << true << 200 << none << QByteArray("IN") << 0 << QStringList() << QStringList() << QStringList{"IN"};
        // The column holds a space because globalHooks() leaves the header out when the value is
        // empty. This way a blank header is really sent, and the hook must still not be called.
        QTest::newRow("empty country is not reported")
            << true << 200 << none << QByteArray(" ") << 0 << QStringList() << QStringList() << QStringList();
    }

    void globalHooks()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QByteArray, country);
        QFETCH(int, unauthorized);
        QFETCH(QStringList, maintenance);
        QFETCH(QStringList, deactivated);
        QFETCH(QStringList, countries);
        installHooks();
        if (signedIn)
            ApiClient::setSessionToken(QStringLiteral("tok"));
        // The country header is added to the same answer as the status and body, so one response
        // can trigger more than one hook.
        FakeResponse answer = FakeResponse::json(status, body);
        if (!country.isEmpty())
            answer.withHeader("x-organization-country", country);
        m_backend->on("POST", "/sales", answer);

        const std::optional<HttpClientError> error = failureOf(m_client->post("/sales", OrderedJson::object()));
        // failureOf() gives an empty optional when the request succeeds. The rows use 200, 401,
        // 403 and 503, so 300 separates success from failure.
        QCOMPARE(error.has_value(), status >= 300);
        if (error) {
            // The error reaches the caller unchanged.
            QCOMPARE(error->kind(), HttpErrorKind::BadResponse);
            QCOMPARE(error->statusCode(), status);
        }
        // Compared without any further waiting, so the hooks must have run by the time the caller
        // gets its result.
        QCOMPARE(m_calls.unauthorized, unauthorized);
        QCOMPARE(m_calls.maintenance, maintenance);
        QCOMPARE(m_calls.deactivated, deactivated);
        QCOMPARE(m_calls.countries, countries);
    }

    void unsetHooksAreSkipped()
    {
        // Replaces the counting callback from init() with an empty one; installHooks() is not
        // called either, so no hook is set.
        ApiClient::initialize(*m_client, nullptr);
        // Needed for the 401 round: without a token the expiry callback would not be due, and its
        // absence would go untested.
        ApiClient::setSessionToken(QStringLiteral("tok"));
        // The first entry spells out std::pair to fix the element type, which lets the others be
        // plain braces.
        for (const auto &[status, code] : {std::pair{503, "MAINTENANCE_MODE"},
                                           {403, "ORGANIZATION_DEACTIVATED"},
                                           {403, "SECURITY_PIN_REQUIRED"},
                                           {401, ""}}) {
            // The path is the same in each round and gets a new answer. The country header is on
            // all of them, so the unset country hook is exercised alongside the one that belongs
            // to the code.
            m_backend->on("GET", "/x",
                          FakeResponse::error(status, code, QString()).withHeader("x-organization-country", "BD"));
            const std::optional<HttpClientError> error = failureOf(m_client->get("/x"));
            QVERIFY(error);
            QCOMPARE(error->statusCode(), status);
        }
        // One request per round: with no prompt hook, the SECURITY_PIN_REQUIRED refusal goes
        // straight to the caller and is not resent.
        QCOMPARE(m_backend->requests().size(), 4);
    }

    void hookFailureDoesNotChangeTheOutcome()
    {
        ReportedErrors reported;
        // The exception must stay inside the global step: the caller still gets the successful
        // answer, and the error is reported once instead of being lost.
        ApiClient::onOrganizationCountry = [](const QString &) { throw std::runtime_error("refresh failed"); };
        m_backend->on("GET", "/x",
                      FakeResponse::json(QJsonObject{{"ok", true}}).withHeader("x-organization-country", "BD"));
        QCOMPARE(awaitTask(m_client->get("/x")).data.toObject().value("ok"), QJsonValue(true));
        QCOMPARE(reported.count(), 1);
    }

    // sentPins has one entry per request, so its length also fixes how many requests were sent.
    // The first entry is empty because the first attempt carries no PIN.
    void securityPinResend_data()
    {
        // Each refusal is answered in turn by the back-end; "" in pins is a cancelled prompt.
        QTest::addColumn<QStringList>("refusals");
        QTest::addColumn<QStringList>("pins");
        QTest::addColumn<QList<SecurityPinReason>>("prompts");
        QTest::addColumn<int>("finalStatus");
        QTest::addColumn<QString>("finalCode");
        QTest::addColumn<QStringList>("sentPins"); // x-security-pin of each request ("" none)

        using R = SecurityPinReason;
        QTest::newRow("required, then accepted")
            << QStringList{"SECURITY_PIN_REQUIRED"} << QStringList{"1234"} << QList<R>{R::Required} << 200 << QString()
            << QStringList{"", "1234"};
        QTest::newRow("cancelled") << QStringList{"SECURITY_PIN_REQUIRED"} << QStringList{""} << QList<R>{R::Required}
                                   << 403 << "SECURITY_PIN_REQUIRED" << QStringList{""};
        // The prompt is still called, with NotSetup, but the "9999" it returns is ignored: there
        // is a single request and its refusal is the outcome.
        QTest::newRow("not set up: no resend")
            << QStringList{"SECURITY_PIN_NOT_SETUP"} << QStringList{"9999"} << QList<R>{R::NotSetup} << 403
            << "SECURITY_PIN_NOT_SETUP" << QStringList{""};
        // Request 1 has no PIN and is refused as required; request 2 carries 1111 and is refused
        // as invalid; request 3 carries 2222 and finds the queue of refusals empty, so it gets
        // 200.
        QTest::newRow("wrong pin asks again")
            << QStringList{"SECURITY_PIN_REQUIRED", "SECURITY_PIN_INVALID"} << QStringList{"1111", "2222"}
            << QList<R>{R::Required, R::Invalid} << 200 << QString() << QStringList{"", "1111", "2222"};
        // Two different refusals are seen here. The caller gets the later one,
        // SECURITY_PIN_INVALID, not the SECURITY_PIN_REQUIRED that opened the first prompt.
        QTest::newRow("wrong pin, then cancelled: the resend's error")
            << QStringList{"SECURITY_PIN_REQUIRED", "SECURITY_PIN_INVALID"} << QStringList{"1111", ""}
            << QList<R>{R::Required, R::Invalid} << 403 << "SECURITY_PIN_INVALID" << QStringList{"", "1111"};
        QTest::newRow("invalid first") << QStringList{"SECURITY_PIN_INVALID"} << QStringList{"1234"}
                                       << QList<R>{R::Invalid} << 200 << QString() << QStringList{"", "1234"};
    }

    void securityPinResend()
    {
        QFETCH(QStringList, refusals);
        QFETCH(QStringList, pins);
        QFETCH(QList<SecurityPinReason>, prompts);
        QFETCH(int, finalStatus);
        QFETCH(QString, finalCode);
        QFETCH(QStringList, sentPins);

        ApiClient::setSessionToken(QStringLiteral("tok"));
        Preferences::shared().setString(kStoreKey, QStringLiteral("st-1"));
        // Queued answers are used up in order before the standing one registered below, so the
        // number of refusals decides which attempt succeeds.
        for (const QString &code : refusals)
            m_backend->enqueue("POST", "/sales/s1/void", pinRefusal(code));
        m_backend->on("POST", "/sales/s1/void", FakeResponse::json(QJsonObject{{"voided", true}}));
        QList<SecurityPinReason> asked;
        ApiClient::onSecurityPinPrompt = [&](SecurityPinReason reason) -> QCoro::Task<std::optional<QString>> {
            // asked.size() is read before the append, so it is the index of this prompt: 0 for the
            // first, 1 for the second. QStringList::value() returns an empty string past the end,
            // so an unexpected extra prompt counts as cancelled and shows up in the comparison of
            // asked.
            const QString pin = pins.value(asked.size());
            asked.append(reason);
            co_return pin.isEmpty() ? std::nullopt : std::optional<QString>(pin);
        };

        const OrderedJson body = OrderedJson::object({{"reason", "mistake"}});
        std::optional<ApiResponse> answer;
        std::optional<HttpClientError> error;
        // Afterwards exactly one of answer and error is set, which the status check below relies
        // on when it picks between them.
        try {
            answer = awaitTask(m_client->post("/sales/s1/void", body));
        } catch (const HttpClientError &e) {
            error = e;
        }
        QCOMPARE(asked, prompts);
        QCOMPARE(answer ? answer->statusCode : error->statusCode(), finalStatus);
        if (error)
            QCOMPARE(ApiErrorBody::from(*error).code.value_or(QString()), finalCode);

        const QList<RecordedRequest> sent = m_backend->requestsTo("POST", "/sales/s1/void");
        QStringList sentPinHeaders;
        for (const RecordedRequest &request : sent) {
            // The first request has no such header and yields an empty string, matching the "" in
            // the expected list.
            sentPinHeaders.append(QString::fromUtf8(request.header("x-security-pin")));
            // A resend is the same request: body, session and store kept.
            QCOMPARE(request.body, QByteArray(R"({"reason":"mistake"})"));
            QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
            QCOMPARE(request.header("x-store-id"), QByteArray("st-1"));
        }
        QCOMPARE(sentPinHeaders, sentPins);
    }

    void concurrentPinErrorsShareOnePrompt()
    {
        ApiClient::setSessionToken(QStringLiteral("tok"));
        // Answers by the PIN header instead of from a queue, because the two requests may arrive
        // in either order and each must be judged on its own.
        m_backend->on("POST", "/stock/adjust", [](const RecordedRequest &request) {
            if (request.header("x-security-pin") == "1234")
                return FakeResponse::json(QJsonObject{{"ok", true}});
            return pinRefusal("SECURITY_PIN_REQUIRED");
        });
        int prompts = 0;
        // Stands in for an open dialog: the prompt coroutine stays suspended on it until the test
        // completes it with a PIN.
        Completer<std::optional<QString>> dialog;
        ApiClient::onSecurityPinPrompt = [&](SecurityPinReason) -> QCoro::Task<std::optional<QString>> {
            ++prompts;
            co_return co_await dialog;
        };
        // Relies on the global step being first in the client's list. The cast yields null for any
        // other type, and the check below then ends the test.
        const auto global = std::dynamic_pointer_cast<ApiGlobalInterceptor>(m_client->interceptors().first());
        QVERIFY(global);

        std::optional<ApiResponse> first;
        std::optional<ApiResponse> second;
        // The client and the result slot are passed by reference into a coroutine, so both must
        // outlive the task. first and second are declared before the tasks for that reason.
        auto run = [](HttpClient &client, std::optional<ApiResponse> &into) -> QCoro::Task<void> {
            // (GCC 12 cannot take a string literal as an argument inside co_await.)
            const OrderedJson body = OrderedJson::object({{QStringLiteral("qty"), 1}});
            into = co_await client.post(QStringLiteral("/stock/adjust"), body);
        };
        // QCoro tasks start running when called, so both requests are under way before the test
        // first returns to the event loop.
        QCoro::Task<void> a = run(*m_client, first);
        QCoro::Task<void> b = run(*m_client, second);
        QTRY_COMPARE(m_backend->count("POST", "/stock/adjust"), 2);
        QTRY_VERIFY(global->hasPendingPrompt());
        // The count above rises when a request reaches the back-end, not when its refusal gets
        // back to the client, so the second refusal needs this extra time to ask for a prompt.
        QTest::qWait(100); // both refusals are in while the dialog is open
        QCOMPARE(prompts, 1);

        // One answer releases both waiting requests, and each is then resent with the same PIN.
        dialog.complete(QStringLiteral("1234"));
        QTRY_VERIFY(first && second);
        QCOMPARE(first->data.toObject().value("ok"), QJsonValue(true));
        QCOMPARE(second->data.toObject().value("ok"), QJsonValue(true));
        // Two refused requests plus one resend for each makes 4.
        QCOMPARE(m_backend->count("POST", "/stock/adjust"), 4);
        QVERIFY(!global->hasPendingPrompt());

        // A later refusal opens a new dialog.
        ApiClient::onSecurityPinPrompt = [&](SecurityPinReason) -> QCoro::Task<std::optional<QString>> {
            ++prompts;
            co_return std::nullopt;
        };
        // Fails only if the request goes out without a PIN: had the accepted 1234 been remembered,
        // the back-end would have answered ok. The cancelled prompt leaves the refusal as the
        // result, and prompts goes from 1 to 2.
        QVERIFY(failureOf(m_client->post("/stock/adjust")));
        QCOMPARE(prompts, 2);
    }

    void failingPromptCountsAsCancelled()
    {
        ReportedErrors reported;
        // No session token is set in this test, so the prompt does not depend on being signed in.
        m_backend->on("POST", "/x", pinRefusal("SECURITY_PIN_REQUIRED"));
        ApiClient::onSecurityPinPrompt = [](SecurityPinReason) -> QCoro::Task<std::optional<QString>> {
            throw std::runtime_error("no navigator");
            // Not reached, but a co_return is what makes the lambda a coroutine. The exception is
            // therefore kept in the returned task and surfaces when it is awaited, not at the
            // call.
            co_return std::nullopt;
        };
        const std::optional<HttpClientError> error = failureOf(m_client->post("/x"));
        QVERIFY(error);
        QCOMPARE(error->statusCode(), 403);
        // A failed prompt gives no PIN, so nothing is resent and the caller sees the original 403.
        QCOMPARE(m_backend->count("POST", "/x"), 1);
        QCOMPARE(reported.count(), 1);
    }

    void pinResendOfAStreamedRequest()
    {
        // The first attempt is refused with an ordinary error body, and only the resend gets the
        // event stream.
        m_backend->enqueue("GET", "/reports/export", pinRefusal("SECURITY_PIN_REQUIRED"));
        m_backend->on("GET", "/reports/export", FakeResponse::eventStream({"row1\n"}));
        ApiClient::onSecurityPinPrompt = [](SecurityPinReason) -> QCoro::Task<std::optional<QString>> {
            co_return QStringLiteral("1234");
        };
        RequestOptions options;
        options.path = "/reports/export";
        const ApiResponse response = awaitTask(m_client->stream(options));
        QVERIFY(response.stream);
        // Reading the first chunk shows that the caller received the stream of the resend, not the
        // refused response.
        QCOMPARE(awaitTask(response.stream->next()).value_or(QByteArray()), QByteArray("row1\n"));
        QCOMPARE(m_backend->requests().last().header("x-security-pin"), QByteArray("1234"));
    }
};

// Creates a QCoreApplication without a GUI, which supplies the event loop that the network calls
// and the QTRY checks need.
QTEST_GUILESS_MAIN(TestApiClient)
#include "test_api_client.moc"
