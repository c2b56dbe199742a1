// The signed-out screens' states against the fake back-end: what each request sends, how each answer and failure
// ends, the session a sign-in stores and where it goes, and the checks that run before anything is sent.
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"

#include "core/layout/back_chain.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "features/auth/screens/auth_forms.h"
#include "features/auth/screens/forgot_password_screen_state.h"
#include "features/auth/screens/login_screen_state.h"
#include "features/auth/screens/onboarding_screen_state.h"
#include "features/auth/screens/register_screen_state.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// Keeps each visited location in order instead of navigating. Comparing the whole list therefore
// shows both where a screen went and that it went there once.
class RecordingNavigator final : public LocationNavigator {
public:
    // Before the first go() the list is empty, and last() must not be called on an empty list, so
    // an empty string is returned.
    QString currentLocation() const override { return visited.isEmpty() ? QString() : visited.last(); }
    void go(const QString &location) override { visited.append(location); }
    QStringList visited;
};

// The answer of a successful sign-in, built on the demo user. The roles must not be empty, because
// the single "role" is taken from the first entry: {"CASHIER", "OWNER"} gives role "CASHIER"
// beside the full list.
QJsonObject signInAnswer(const QStringList &roles = {QStringLiteral("OWNER")})
{
    QJsonObject user = DemoShop::user();
    user.insert(QStringLiteral("roles"), QJsonArray::fromStringList(roles));
    user.insert(QStringLiteral("role"), roles.first());
    return {{QStringLiteral("token"), DemoShop::token()}, {QStringLiteral("user"), user},
            {QStringLiteral("stores"), DemoShop::stores()}};
}

// Keys in the order they arrived.
QStringList bodyKeys(const RecordedRequest &request)
{
    QStringList keys;
    const QByteArray body = request.body;
    // The parsed object supplies the key names only; their order comes from the sort below.
    for (const QString &key : QJsonDocument::fromJson(body).object().keys())
        keys.append(key);
    // QJsonObject sorts: read the order from the text itself.
    std::sort(keys.begin(), keys.end(), [&](const QString &a, const QString &b) {
        // Each key is looked up with its opening quote and its colon, so "name" is not found
        // inside "storeName". This relies on compact JSON, with no space before the colon, and on
        // no value containing the same text.
        return body.indexOf('"' + a.toUtf8() + "\":") < body.indexOf('"' + b.toUtf8() + "\":");
    });
    return keys;
}

// The surroundings of one test: back-end, HTTP client, session and navigator. A test creates it
// before its screens, so that the screens, which receive plain pointers into it, are destroyed
// first.
struct World {
    World()
    {
        // A QVERIFY here would only leave the constructor and let the test go on with a half-built
        // world; qFatal ends the run. The client below needs the base URL of a started back-end.
        if (!backend.start())
            qFatal("the fake back-end did not start");
        http = std::make_unique<HttpClient>(QUrl(backend.baseUrl()));
        // The handler captures this world, so the destructor has to reset ApiClient before the
        // counter goes away.
        ApiClient::initialize(*http, [this] { ++unauthorized; });
        auth = std::make_unique<AuthProvider>(secrets, prefs, clock, *http);
        // The session loads asynchronously. Waiting here, with the event loop running for up to
        // five seconds, means that each test starts from a loaded session.
        if (!QTest::qWaitFor([this] { return auth->isLoaded(); }, 5000))
            qFatal("the session did not load");
    }
    ~World()
    {
        // The provider goes first, while the client, clock and stores it was built on still exist;
        // then the global ApiClient lets go of this world.
        auth.reset();
        ApiClient::resetForTests();
    }
    AuthScreenServices services() { return {http.get(), auth.get(), &navigator}; }

    // Members are destroyed in reverse order, so what the provider refers to is declared before
    // it.
    FakeBackend backend;
    std::unique_ptr<HttpClient> http;
    ManualClock clock;
    MemorySecureStore secrets;
    Preferences prefs;
    std::unique_ptr<AuthProvider> auth;
    RecordingNavigator navigator;
    // Counts the calls of the handler given to ApiClient. A 401 answer to a sign-in or a code
    // check must leave it at zero.
    int unauthorized = 0;
};

// A sign-up the form accepts: every name "x", rina@shop.bd, the password "secret" twice.
void fillSignUp(RegisterScreenState &form)
{
    // The setters share one signature, so they can be called through member pointers. The country
    // is left alone: a test that wants another than the form's own sets it afterwards.
    for (auto setter : {&RegisterScreenState::setName, &RegisterScreenState::setBusinessName,
                        &RegisterScreenState::setStoreName})
        (form.*setter)(QStringLiteral("x"));
    form.setEmail(QStringLiteral("rina@shop.bd"));
    form.setPassword(QStringLiteral("secret"));
    form.setConfirmPassword(QStringLiteral("secret"));
}

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name with _data
// exists. initTestCase runs once, and init before each test and each row. The tests compare
// against tr() of message keys, so they follow the wording of the language files.
class TestAuthScreens : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    // Attached to the toasts before each test; being a member, it outlives the single tests.
    QObject m_toastStack;

private slots:
    void initTestCase()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
    }
    void init()
    {
        // The toasts are a singleton shared by all tests. Without the reset, index(0) could show a
        // message left by an earlier test.
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(&m_toastStack);
    }

    void emailPattern_data()
    {
        QTest::addColumn<QString>("text");
        // An empty key means that the address is accepted; otherwise it names the expected
        // message.
        QTest::addColumn<QString>("errorKey");
        QTest::newRow("plain") << "rina@shop.bd" << "";
        QTest::newRow("dots on both sides") << "rina.k@mail.shop.com.bd" << "";
        // Spaces around the address are ignored by the check only; the sign-in test below shows
        // that they are still sent.
        QTest::newRow("surrounding spaces") << "  rina@shop.bd " << "";
        QTest::newRow("no dot after @") << "rina@shop" << "auth.invalidEmail";
        QTest::newRow("nothing after the dot") << "rina@shop." << "auth.invalidEmail";
        QTest::newRow("space inside") << "ri na@shop.bd" << "auth.invalidEmail";
        QTest::newRow("second @") << "rina@x@shop.bd" << "auth.invalidEmail";
        // An address of spaces counts as missing, not as malformed.
        QTest::newRow("blank") << "   " << "validation.required";
    }

    void emailPattern()
    {
        QFETCH(QString, text);
        QFETCH(QString, errorKey);
        QCOMPARE(emailFieldError(text), errorKey.isEmpty() ? QString() : tr(errorKey.toUtf8().constData()));
    }

    // Sent as typed (spaces kept); the session is stored and the landing page of the roles replaces the location.
    void signInStoresTheSessionAndLands_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("landing");
        // OWNER comes second on purpose: the landing page must follow the whole list, since the
        // single "role" in this answer is "CASHIER", the same as in the next row.
        QTest::newRow("owner") << QStringList{"CASHIER", "OWNER"} << "/home";
        QTest::newRow("cashier") << QStringList{"CASHIER"} << "/pos";
    }

    void signInStoresTheSessionAndLands()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, landing);
        World world;
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/login"), FakeResponse::json(signInAnswer(roles)));
        LoginScreenState form(world.services());
        form.setEmail(QStringLiteral(" rina@shop.bd "));
        // Three spaces count as a filled-in password at sign-in and reach the server, whereas
        // registration refuses a password of spaces.
        form.setPassword(QStringLiteral("   "));
        form.submit();
        // The form turns busy inside submit() itself, before the event loop runs, which is what
        // lets it ignore the second call. The request count of 1 below confirms it.
        QVERIFY(form.busy());
        form.submit(); // while busy: nothing
        QTRY_VERIFY(!form.busy());
        QCOMPARE(world.backend.requests().size(), 1);
        const RecordedRequest sent = world.backend.requests().first(); // a copy: the list is a temporary
        QCOMPARE(bodyKeys(sent), (QStringList{"email", "password"}));
        QCOMPARE(sent.json()[QStringLiteral("email")].toString(), QStringLiteral(" rina@shop.bd "));
        QCOMPARE(sent.json()[QStringLiteral("password")].toString(), QStringLiteral("   "));
        QVERIFY(world.auth->isAuthenticated());
        QCOMPARE(world.navigator.visited, QStringList{landing});
        QCOMPARE(form.errorText(), QString());
    }

    void invalidFieldsSendNothing()
    {
        World world;
        LoginScreenState form(world.services());
        // An attempt on the untouched form shows both errors at once.
        form.submit();
        QCOMPARE(form.emailError(), tr("validation.required"));
        QCOMPARE(form.passwordError(), tr("validation.required"));
        form.setEmail(QStringLiteral("rina@shop"));
        QCOMPARE(form.emailError(), tr("auth.invalidEmail")); // re-checked on every change after the first edit
        form.setPassword(QStringLiteral("secret"));
        form.submit();
        // An immediate look at the request list would prove little, as a request needs the event
        // loop to arrive. The wait gives a wrongly sent one time to show up.
        QTest::qWait(50);
        QVERIFY(world.backend.requests().isEmpty());
        QVERIFY(!form.busy());
    }

    // The picker sits on the sign-in screen: a switch writes the shown field errors again, and shows no new one.
    void aLanguageSwitchRewritesTheShownFieldErrors()
    {
        World world;
        Preferences prefs;
        Translations translations(prefs);
        translations.initialize(QStringLiteral("en"));
        Translations::setShared(&translations);
        // A failing QCOMPARE returns from the test early. The guard still clears the shared
        // pointer, and does so before the local translations object it points to is destroyed.
        const auto unshare = qScopeGuard([] { Translations::setShared(nullptr); });
        LoginScreenState form(world.services());
        form.setEmail(QStringLiteral("rina@shop"));
        form.submit();
        const QString english = tr("auth.invalidEmail");
        QCOMPARE(form.emailError(), english);
        QCOMPARE(form.passwordError(), tr("validation.required"));
        // Created after the submit, so it counts the switch alone: both errors are rewritten under
        // a single signal.
        QSignalSpy changed(&form, &LoginScreenState::changed);
        QVERIFY(translations.setLocale(QStringLiteral("es")));
        QCOMPARE(changed.size(), 1);
        QCOMPARE(form.emailError(), translations.translator().text("auth.invalidEmail"));
        QCOMPARE(form.passwordError(), translations.translator().text("validation.required"));
        // Without this check, the comparisons above would also hold if the Spanish text were the
        // same as the English one.
        QVERIFY(form.emailError() != english);

        // The e-mail is checked again on each change, so a valid address removes its error at
        // once. The password was never edited before the attempt, and its error stays although it
        // is now filled in.
        form.setEmail(QStringLiteral("rina@shop.bd"));
        form.setPassword(QStringLiteral("secret"));
        QCOMPARE(form.emailError(), QString());
        // Switching back must not revive the e-mail error that was just cleared.
        QVERIFY(translations.setLocale(QStringLiteral("en")));
        QCOMPARE(form.emailError(), QString());
        QCOMPARE(form.passwordError(), tr("validation.required")); // shown until the next attempt, now in English
    }

    // A refused sign-in is a wrong password, never an expired session: no session is held yet.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // Holds either a literal text or a message key; failures() tells them apart by the space.
        QTest::addColumn<QString>("banner");
        QTest::newRow("401 with message") << 401 << QByteArray(R"({"message":"Invalid email or password"})")
                                          << "Invalid email or password";
        // With no message in the answer, the form falls back to its own text.
        QTest::newRow("401 without message") << 401 << QByteArray("{}") << "auth.loginFailed";
        QTest::newRow("stores missing") << 200 << QByteArray(R"({"token":"t","user":{}})") << "common.error";
        QTest::newRow("token not a text") << 200 << QByteArray(R"({"token":1,"user":{},"stores":[]})")
                                          << "common.error";
        // The three top-level parts have the right types here and only the contents of the user
        // are lacking, which ends in a different message from the rows around it.
        QTest::newRow("user lacks its keys") << 200 << QByteArray(R"({"token":"t","user":{},"stores":[]})")
                                             << "errors.serverUnreachable";
        QTest::newRow("not an object") << 200 << QByteArray("[1]") << "common.error";
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, banner);
        World world;
        // Put together by hand because some bodies are deliberately of the wrong shape, such as an
        // array where an object is expected.
        FakeResponse answer;
        answer.status = status;
        answer.body = body;
        answer.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/login"), answer);
        LoginScreenState form(world.services());
        form.setEmail(QStringLiteral("rina@shop.bd"));
        form.setPassword(QStringLiteral("wrong"));
        form.submit();
        QTRY_VERIFY(!form.busy());
        // Keys contain no space, so "Invalid email or password" is expected as it stands, while
        // "auth.loginFailed" is translated first.
        const QString expected = banner.contains(QLatin1Char(' ')) ? banner : tr(banner.toUtf8().constData());
        QCOMPARE(form.errorText(), expected);
        QVERIFY(form.errorText() != tr("auth.sessionExpired"));
        // A 401 here must stay with the form and not reach the global handler.
        QCOMPARE(world.unauthorized, 0);
        QVERIFY(!world.auth->isAuthenticated());
        QVERIFY(world.navigator.visited.isEmpty());
        QCOMPARE(form.email(), QStringLiteral("rina@shop.bd")); // the fields keep their contents
    }

    // The reason of a forced sign-out shows once: the next sign-in screen has no banner.
    void theSignOutReasonShowsOnce()
    {
        World world;
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/login"), FakeResponse::json(signInAnswer()));
        // The sign-out has to finish before the first screen is built, as its banner is checked
        // straight after construction.
        awaitTask(world.auth->logout(QStringLiteral("auth.sessionExpired")));
        {
            // The inner scope closes this screen before the next one opens. Both use the same
            // provider, so the reason must be used up by the first.
            LoginScreenState first(world.services());
            QCOMPARE(first.errorText(), tr("auth.sessionExpired"));
        }
        LoginScreenState second(world.services());
        QCOMPARE(second.errorText(), QString());
    }

    // A screen closed while its request runs drops the late answer: no session, no navigation.
    void aClosedScreenDropsItsAnswer()
    {
        World world;
        // The answer is delayed so that the screen can be closed between the arrival of the
        // request and the reply.
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/login"),
                         FakeResponse::json(signInAnswer()).after(150));
        auto form = std::make_unique<LoginScreenState>(world.services());
        form->setEmail(QStringLiteral("rina@shop.bd"));
        form->setPassword(QStringLiteral("secret"));
        form->submit();
        // Closing only after the request has arrived makes this a case of a late answer, not of a
        // request that was never sent.
        QTRY_COMPARE(world.backend.requests().size(), 1);
        form.reset();
        // Long enough for the delayed answer to come in; the checks below would pass trivially
        // before that.
        QTest::qWait(400);
        QVERIFY(!world.auth->isAuthenticated());
        QVERIFY(world.navigator.visited.isEmpty());
    }

    // Reset: both requests send the e-mail trimmed, unchecked; the code keeps six digits; success toasts and goes
    // to sign-in.
    void passwordReset()
    {
        World world;
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/forgot-password"), FakeResponse::json(QJsonObject{}));
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/reset-password"), FakeResponse::json(QJsonObject{}));
        ForgotPasswordScreenState form(world.services());
        QCOMPARE(form.subtitle(), tr("auth.forgotDesc"));
        form.setEmail(QStringLiteral("  rina@shop.bd "));
        form.sendCode();
        QTRY_COMPARE(form.step(), QStringLiteral("code"));
        // The new step and the end of the busy state are awaited separately, so the test does not
        // depend on which comes first.
        QTRY_VERIFY(!form.busy());
        // Comparing the raw body shows the trimmed address and also that nothing else is sent.
        QCOMPARE(world.backend.requests().first().body, QByteArray(R"({"email":"rina@shop.bd"})"));
        QVERIFY(form.subtitle().contains(QStringLiteral("rina@shop.bd")));
        QVERIFY(!form.subtitle().contains(QStringLiteral("  rina")));
        QCOMPARE(AppToast::instance().data(AppToast::instance().index(0), AppToast::MessageRole).toString(),
                 tr("auth.resetCodeSent"));

        // The setter filters its input: the letter in "12a3" is dropped, leaving "123", and
        // "1234567" is cut after the sixth digit to "123456". canReset() turns true only with the
        // full six.
        form.setCode(QStringLiteral("12a3"));
        QCOMPARE(form.code(), QStringLiteral("123"));
        form.reset(); // fewer than six digits: nothing
        QVERIFY(!form.canReset());
        form.setCode(QStringLiteral("1234567"));
        QCOMPARE(form.code(), QStringLiteral("123456"));
        QVERIFY(form.canReset());
        form.setNewPassword(QString()); // not checked here: the server decides
        form.reset();
        QTRY_COMPARE(world.navigator.visited, QStringList{"/login"});
        // The address comes from the first step, trimmed in the same way, and the empty password
        // is sent as it is.
        QCOMPARE(world.backend.requests().last().body,
                 QByteArray(R"({"email":"rina@shop.bd","code":"123456","password":""})"));
        QCOMPARE(AppToast::instance().data(AppToast::instance().index(0), AppToast::MessageRole).toString(),
                 tr("auth.resetDone"));
    }

    void resetFailuresShowAndClearOnEdit()
    {
        World world;
        // The error carries an empty message, so the form shows its own text and stays on the
        // e-mail step.
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/forgot-password"),
                         FakeResponse::error(400, QStringLiteral("BAD_EMAIL"), QString()));
        ForgotPasswordScreenState form(world.services());
        form.sendCode(); // an empty address is sent
        QTRY_VERIFY(!form.busy());
        QCOMPARE(world.backend.requests().first().body, QByteArray(R"({"email":""})"));
        QCOMPARE(form.errorText(), tr("auth.resetFailed"));
        QCOMPARE(form.step(), QStringLiteral("email"));

        // Registering the same route again replaces the failing answer, so the second attempt on
        // the same form gets through.
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/forgot-password"), FakeResponse::json(QJsonObject{}));
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/reset-password"),
                         FakeResponse::error(400, QStringLiteral("BAD_CODE"), QStringLiteral("Code expired")));
        form.sendCode();
        QTRY_COMPARE(form.step(), QStringLiteral("code"));
        form.setCode(QStringLiteral("654321"));
        form.reset();
        QTRY_VERIFY(!form.busy());
        QCOMPARE(form.errorText(), QStringLiteral("Code expired"));
        // An edit clears the banner even when the code is left incomplete, here with five digits.
        form.setCode(QStringLiteral("65432"));
        QCOMPARE(form.errorText(), QString());
        QVERIFY(world.navigator.visited.isEmpty());
    }

    void registrationChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<QString>("banner");
        // The rows fix the order of the checks: blank fields first, then length, then equality. A
        // blank name with the password "abc" breaks two rules and reports only the first.
        QTest::newRow("name of spaces") << "   " << "secret" << "secret" << "validation.required";
        QTest::newRow("blank and short: required first") << "" << "abc" << "abc" << "validation.required";
        // Six spaces would be long enough, but a password made of spaces alone counts as blank.
        QTest::newRow("password of spaces") << "Rina" << "      " << "      " << "validation.required";
        QTest::newRow("5 characters") << "Rina" << "abcde" << "abcde" << "auth.passwordMin";
        QTest::newRow("mismatch") << "Rina" << "secret" << "secreT" << "auth.passwordsDoNotMatch";
        // The leading space counts towards the six characters, and the password is later compared
        // with the request to show that it was not trimmed. The empty banner marks the row that
        // must be sent.
        QTest::newRow("6 characters, leading space") << "Rina" << " abcde" << " abcde" << "";
    }

    void registrationChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, confirm);
        QFETCH(QString, banner);
        World world;
        ManualTimers timers;
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/register"), FakeResponse::json(QJsonObject{}));
        RegisterScreenState form(world.services(), timers);
        form.setName(name);
        form.setEmail(QStringLiteral("rina@shop.bd"));
        form.setPassword(password);
        form.setConfirmPassword(confirm);
        form.setBusinessName(QStringLiteral("Rina Traders"));
        form.setStoreName(QStringLiteral("Main"));
        form.submit();
        if (!banner.isEmpty()) {
            QCOMPARE(form.errorText(), tr(banner.toUtf8().constData()));
            // The checks run inside submit(), so a refused form never becomes busy and its banner
            // can be read without waiting.
            QVERIFY(!form.busy());
            QTest::qWait(30);
            QVERIFY(world.backend.requests().isEmpty());
            return;
        }
        // An answer without verificationRequired sends the user to sign in.
        QTRY_COMPARE(world.navigator.visited, QStringList{"/login"});
        const RecordedRequest sent = world.backend.requests().first(); // a copy: the list is a temporary
        // The order of the keys is checked too, which is why bodyKeys() reads it from the text.
        QCOMPARE(bodyKeys(sent), (QStringList{"name", "email", "password", "organizationName", "storeName", "country"}));
        QCOMPARE(sent.json()[QStringLiteral("password")].toString(), password);
        // The form was given no country, so this is its default.
        QCOMPARE(sent.json()[QStringLiteral("country")].toString(), QStringLiteral("Bangladesh"));
    }

    // Only a boolean true opens the code step.
    void verificationRequired_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("codeStep");
        QTest::newRow("true") << QJsonValue(true) << true;
        QTest::newRow("false") << QJsonValue(false) << false;
        // Undefined stands for an absent key; the test then leaves the key out of the answer.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("text true") << QJsonValue(QStringLiteral("true")) << false;
    }

    void verificationRequired()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, codeStep);
        World world;
        ManualTimers timers;
        QJsonObject answer;
        if (!value.isUndefined())
            answer.insert(QStringLiteral("verificationRequired"), value);
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/register"), FakeResponse::json(answer));
        RegisterScreenState form(world.services(), timers);
        fillSignUp(form);
        form.setCountry(QStringLiteral("Nepal"));
        form.submit();
        QTRY_VERIFY(!form.busy());
        QCOMPARE(form.codeStep(), codeStep);
        // The code step belongs to the same screen, so opening it must not navigate; the other
        // answers lead to the sign-in page.
        QCOMPARE(world.navigator.visited, codeStep ? QStringList{} : QStringList{"/login"});
        QCOMPARE(world.backend.requests().first().json()[QStringLiteral("country")].toString(), QStringLiteral("Nepal"));
    }

    // The code step: the sixth digit starts one check; a wrong code keeps the digits and shows the banner until the
    // next edit; a new code only after 60 s; the right code signs in.
    void codeStep()
    {
        World world;
        ManualTimers timers;
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/register"),
                         FakeResponse::json(QJsonObject{{QStringLiteral("verificationRequired"), true}}));
        // The queued answer serves the first check only, and the standing one registered next
        // serves those after it: the first code is refused, the second accepted.
        world.backend.enqueue(QStringLiteral("POST"), QStringLiteral("/auth/verify-otp"),
                              FakeResponse::error(401, QStringLiteral("INVALID_OTP"), QString()));
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/verify-otp"), FakeResponse::json(signInAnswer()));
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/resend-otp"), FakeResponse::json(QJsonObject{}));
        RegisterScreenState form(world.services(), timers);
        fillSignUp(form);
        form.submit();
        QTRY_VERIFY(form.codeStep());
        // The countdown starts with the code step and moves only when the test advances the
        // timers, so the time spent waiting for answers does not count.
        QCOMPARE(form.countdown(), 60);
        QVERIFY(form.resendLabel().contains(QStringLiteral("60")));
        timers.advance(1s);
        QCOMPARE(form.countdown(), 59);
        form.resend(); // too early
        QTest::qWait(30);
        // The one request is the sign-up; the early resend added nothing.
        QCOMPARE(world.backend.requests().size(), 1);

        form.setCode(QStringLiteral("12345"));
        form.verify(); // five digits: nothing
        form.setCode(QStringLiteral("123456"));
        // Setting the sixth digit starts the check by itself, without a call to verify().
        QVERIFY(form.verifying());
        QTRY_VERIFY(!form.verifying());
        // The sign-up and one check make two, so the earlier verify() with five digits sent
        // nothing.
        QCOMPARE(world.backend.requests().size(), 2);
        QCOMPARE(world.backend.requests().last().body, QByteArray(R"({"email":"rina@shop.bd","code":"123456"})"));
        QCOMPARE(form.errorText(), tr("auth.verificationFailed"));
        QCOMPARE(world.unauthorized, 0);
        QCOMPARE(form.code(), QStringLiteral("123456"));

        // The second advanced earlier and these 59 make up the full 60, at which the label changes
        // from the countdown to the resend text.
        timers.advance(59s);
        QCOMPARE(form.countdown(), 0);
        QCOMPARE(form.resendLabel(), tr("auth.resendCode"));
        // The spy has to exist before resend(), or the signal could be missed. A successful resend
        // also removes the old banner and starts the countdown again at 60.
        QSignalSpy cleared(&form, &RegisterScreenState::codeCleared);
        form.resend();
        QTRY_COMPARE(cleared.count(), 1);
        QCOMPARE(form.errorText(), QString());
        QCOMPARE(form.countdown(), 60);
        QCOMPARE(world.backend.requests().last().body, QByteArray(R"({"email":"rina@shop.bd"})"));

        // Again the sixth digit alone triggers the check. The answer carries the default OWNER
        // role, hence the landing page /home.
        form.setCode(QStringLiteral("654321"));
        QTRY_COMPARE(world.navigator.visited, QStringList{"/home"});
        QVERIFY(world.auth->isAuthenticated());
    }

    void wrongEmailGoesBackWithEverythingKept()
    {
        World world;
        ManualTimers timers;
        world.backend.on(QStringLiteral("POST"), QStringLiteral("/auth/register"),
                         FakeResponse::json(QJsonObject{{QStringLiteral("verificationRequired"), true}}));
        RegisterScreenState form(world.services(), timers);
        fillSignUp(form);
        form.submit();
        QTRY_VERIFY(form.codeStep());
        // Leaves 50 seconds on the first countdown, so the 60 expected after the second sign-up
        // proves a fresh start.
        timers.advance(10s);
        form.editEmail();
        QVERIFY(!form.codeStep());
        QCOMPARE(form.name(), QStringLiteral("x"));
        // Only the address is changed; the second submit passes the checks because the passwords
        // and names were kept.
        form.setEmail(QStringLiteral("rina@shop.com"));
        form.submit();
        QTRY_VERIFY(form.codeStep());
        QCOMPARE(form.countdown(), 60);
        QCOMPARE(world.backend.requests().last().json()[QStringLiteral("email")].toString(), "rina@shop.com");
    }

    void layoutWidths_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<qreal>("card");
        // Below 600 the card is the width less 32, whatever the flag: 599 gives 567 and 400 gives
        // 368. At 600 the flag matters: the narrow card is 440 and the wide one 600 - 64 = 536. At
        // 1280 the wide card is 780, well below the 1216 that the same subtraction would give.
        QTest::newRow("599 fills") << 599.0 << false << 567.0;
        QTest::newRow("600 narrow") << 600.0 << false << 440.0;
        QTest::newRow("600 wide") << 600.0 << true << 536.0;
        QTest::newRow("1280 wide") << 1280.0 << true << 780.0;
        QTest::newRow("400 wide fills") << 400.0 << true << 368.0;
    }

    void layoutWidths()
    {
        QFETCH(qreal, width);
        QFETCH(bool, wide);
        QTEST(AuthFrame::cardWidth(width, wide), "card");
        // The two-column form begins above 600, not at it, unlike the card width, which already
        // changes at 600.
        QCOMPARE(RegisterScreenState::sideBySide(600), false);
        QCOMPARE(RegisterScreenState::sideBySide(601), true);
    }

    // The welcome page's back request asks the back chain's exit question: only a yes closes the app.
    void welcomeBackAsksBeforeClosing()
    {
        int exits = 0;
        QList<ConfirmationRequest> asked;
        Completer<bool> answer;
        // The presenter leaves the question open until the test completes the answer. It waits on
        // its own copy, which shares its state with the original, so the test can later assign a
        // new Completer to answer without disturbing a question under way.
        setConfirmationPresenter([&](QPointer<QObject>, ConfirmationRequest request) -> QCoro::Task<bool> {
            asked.append(request);
            const Completer<bool> waiting = answer;
            co_return co_await waiting;
        });
        setAppExitAction([&] { ++exits; });
        OnboardingScreenState page;
        page.requestBack(&page);
        page.requestBack(&page); // one question at a time
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first(), exitConfirmRequest());
        answer.complete(false);
        // The page must have taken in the no before it is asked again; while a question is open,
        // further requests are ignored.
        QTRY_VERIFY(!page.asking());
        QCOMPARE(exits, 0);
        // The old Completer already holds the no, so the second question needs a new one, assigned
        // before the request.
        answer = Completer<bool>();
        page.requestBack(&page);
        answer.complete(true);
        QTRY_COMPARE(exits, 1);
        // Both hooks are global and refer to locals of this test, so they are cleared before those
        // go out of scope.
        setConfirmationPresenter({});
        setAppExitAction({});
    }
};

// Creates the application object first, which the translator, timers and network code need, and
// then runs the class. The moc include follows because a class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(TestAuthScreens)
#include "test_auth_screens.moc"
