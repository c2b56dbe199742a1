// The security-PIN dialog: what the PIN field keeps, when it may be sent, every way out, the set-up request with its
// success and failures, and the dialog as a user meets it in a window.
#include "await_task.h"
#include "core/keyboard/modal_tracker.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/security_pin_modal.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "features/settings/data/user_settings_api_service.h"
#include "fixtures.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "reduced_motion_english.h"
#include "view_rig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Types `text` into the window's focused item, key by key, as a keyboard would.
void typeInto(QQuickView &view, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(&view, c.toLatin1());
}

using Reason = SecurityPinReason;

// The set-up the start-up hands in: the settings feature's request through `client`.
QCoro::Task<void> postSecurityPin(HttpClient *client, QString pin, QString currentPassword)
{
    UserSettingsApiService service(*client);
    QCoro::Task<void> posting = service.setSecurityPin(pin, currentPassword);
    co_await std::move(posting);
}

SecurityPinSetup setupThrough(HttpClient &client)
{
    return [target = &client](QString pin, QString currentPassword) {
        return postSecurityPin(target, std::move(pin), std::move(currentPassword));
    };
}

QString validToken()
{
    const auto part = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const QJsonObject claims{{"sub", "u-1"}, {"exp", 4102444800.0}};
    return part("{\"alg\":\"HS256\"}") + QLatin1Char('.') + part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) +
           QStringLiteral(".c2ln");
}

UserInfo someone()
{
    UserInfo u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("Rina");
    u.email = QStringLiteral("rina@shop.test");
    u.organizationId = QStringLiteral("org-1");
    u.hasSecurityPin = false;
    return u;
}

// Fails every request before it is sent with something that is not an HTTP failure.
class BrokenStep final : public Interceptor {
public:
    QCoro::Task<std::optional<ApiResponse>> onRequest(RequestOptions &) override
    {
        throw std::runtime_error("request body could not be built");
        co_return std::nullopt;
    }
};

// The demo back-end, a client of it as the signed-in demo owner, a session, and the toasts they raise.
struct Rig {
    FakeBackend backend;
    std::unique_ptr<HttpClient> client;
    MemorySecureStore secrets;
    Preferences prefs;
    std::unique_ptr<AuthProvider> auth;
    QObject toastStack;

    Rig()
    {
        if (!backend.start())
            qFatal("the fake back-end did not start");
        seedDemoShop(backend);
        client = std::make_unique<HttpClient>(QUrl(backend.baseUrl()));
        client->setDefaultHeaders({{"Content-Type", "application/json"},
                                   {"Authorization", "Bearer " + DemoShop::token().toUtf8()}});
        auth = std::make_unique<AuthProvider>(secrets, prefs, Clock::shared(), *client);
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(&toastStack);
    }
    ~Rig() { AppToast::instance().resetForTests(); }

    void signIn() { awaitTask(auth->setAuth(validToken(), someone(), {})); }

    QStringList toasts() const { return toastsWithKind(); }
};

} // namespace

Q_DECLARE_METATYPE(SecurityPinReason)

class TestSecurityPinModal : public QObject {
    Q_OBJECT

    ReducedMotionEnglish m_still;

private slots:
    void initTestCase() { m_still.install(); }

    void theFieldKeepsDigitsAndDecidesTheButton_data()
    {
        QTest::addColumn<Reason>("reason");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("canSubmit");

        QTest::newRow("three digits") << Reason::Required << "123" << "" << "123" << false;
        QTest::newRow("four digits") << Reason::Required << "1234" << "" << "1234" << true;
        QTest::newRow("a seventh digit is dropped") << Reason::Invalid << "1234567" << "" << "123456" << true;
        QTest::newRow("letters, spaces and signs pasted") << Reason::Required << " 12-a3+4 " << "" << "1234" << true;
        QTest::newRow("digits of another script") << Reason::Required << "١٢٣٤" << "" << "" << false;
        QTest::newRow("a long paste keeps its first six digits")
            << Reason::Required << "98-76-54-32" << "" << "987654" << true;
        QTest::newRow("set-up without a password") << Reason::NotSetup << "1234" << "" << "1234" << false;
        QTest::newRow("set-up with a password") << Reason::NotSetup << "1234" << "secret" << "1234" << true;
        QTest::newRow("set-up, three digits") << Reason::NotSetup << "123" << "secret" << "123" << false;
    }

    void theFieldKeepsDigitsAndDecidesTheButton()
    {
        QFETCH(Reason, reason);
        QFETCH(QString, typed);
        QFETCH(QString, password);
        HttpClient client(QUrl(QStringLiteral("https://shop.example/api")));
        SecurityPinDialogState state(reason, setupThrough(client), nullptr);
        state.setPin(typed);
        state.setPassword(password);
        QTEST(state.pin(), "kept");
        QTEST(state.canSubmit(), "canSubmit");
        // Enter runs the same check as the button: nothing happens unless it may be sent.
        if (!state.canSubmit()) {
            state.submit();
            QVERIFY(!state.isFinished());
            QVERIFY(!state.busy());
        }
    }

    void waysOut_data()
    {
        QTest::addColumn<Reason>("reason");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("answer"); // "-": no PIN

        QTest::newRow("asked: confirm") << Reason::Required << "submit" << "4821";
        QTest::newRow("wrong PIN again: confirm") << Reason::Invalid << "submit" << "4821";
        QTest::newRow("cancel") << Reason::Required << "cancel" << "-";
        QTest::newRow("dismissed") << Reason::Invalid << "dismiss" << "-";
        QTest::newRow("set-up cancelled") << Reason::NotSetup << "cancel" << "-";
        QTest::newRow("view gone") << Reason::Required << "gone" << "-";
    }

    void waysOut()
    {
        QFETCH(Reason, reason);
        QFETCH(QString, action);
        QFETCH(QString, answer);
        Rig rig;
        SecurityPinDialogState state(reason, setupThrough(*rig.client), rig.auth.get());
        state.setPin(QStringLiteral("4821"));
        if (action == "submit")
            state.submit();
        else if (action == "cancel")
            state.cancel();
        else if (action == "dismiss")
            QVERIFY(state.dismiss());
        else
            state.viewGone();
        QVERIFY(state.isFinished());
        const std::optional<QString> pin = *state.result().value();
        QCOMPARE(pin.value_or(QStringLiteral("-")), answer);
        // Asking never reaches the back-end; only a set-up does.
        QCOMPARE(rig.backend.requests().size(), 0);
    }

    // Set-up: busy while the request runs (nothing closes it), the body as typed in its order, the user marked, the
    // success toast, then the PIN. Without a signed-in user the same, without the mark.
    void aSetUpSetsThePinAndMarksTheUser_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("signed in") << true;
        QTest::newRow("no user held") << false;
    }

    void aSetUpSetsThePinAndMarksTheUser()
    {
        QFETCH(bool, signedIn);
        Rig rig;
        if (signedIn)
            rig.signIn();
        // A password with the spaces it was typed with: it must arrive untrimmed.
        rig.backend.on(QStringLiteral("POST"), QStringLiteral("/users/me/security-pin"),
                       [](const RecordedRequest &request) {
                           const bool asTyped = request.json().toObject().value("currentPassword").toString() ==
                                                QStringLiteral(" pass word ");
                           return (asTyped ? FakeResponse::json(QJsonObject{{"message", "Security PIN set"}})
                                           : FakeResponse::error(400, "INVALID_PASSWORD", "trimmed"))
                               .after(150);
                       });
        SecurityPinDialogState state(Reason::NotSetup, setupThrough(*rig.client), rig.auth.get());
        state.setPin(QStringLiteral("482190"));
        state.setPassword(QStringLiteral(" pass word "));
        state.submit();
        QVERIFY(state.busy());
        QVERIFY(!state.canSubmit());
        state.cancel();
        QVERIFY(!state.dismiss());
        state.submit();
        state.setPin(QStringLiteral("1111"));
        QCOMPARE(state.pin(), QStringLiteral("482190"));
        QVERIFY(!state.isFinished());

        QTRY_VERIFY(state.isFinished());
        QCOMPARE(*state.result().value(), std::optional<QString>(QStringLiteral("482190")));
        QVERIFY(!state.busy());
        const QList<RecordedRequest> sent =
            rig.backend.requestsTo(QStringLiteral("POST"), QStringLiteral("/users/me/security-pin"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().body, QByteArray(R"({"securityPin":"482190","currentPassword":" pass word "})"));
        QCOMPARE(rig.toasts(), QStringList{QStringLiteral("success: Security PIN set")});
        if (signedIn) {
            QVERIFY(rig.auth->user());
            QCOMPARE(rig.auth->user()->hasSecurityPin, std::optional<bool>(true));
        } else {
            QVERIFY(!rig.auth->user());
        }
    }

    // A failure keeps the dialog open with both fields as typed: the back-end's reason for an HTTP failure (not
    // reported), the generic text for anything else (reported).
    void aFailedSetUpStaysOpen_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("reported");

        QTest::newRow("wrong password, the demo's reason") << "guess" << false
                                                           << "error: Current password is incorrect" << 0;
        QTest::newRow("not an HTTP failure") << DemoShop::password() << true
                                             << "error: Could not set the security PIN" << 1;
    }

    void aFailedSetUpStaysOpen()
    {
        QFETCH(QString, password);
        QFETCH(bool, broken);
        Rig rig;
        rig.signIn();
        if (broken)
            rig.client->addInterceptor(std::make_shared<BrokenStep>());
        ReportedErrors reported;
        SecurityPinDialogState state(Reason::NotSetup, setupThrough(*rig.client), rig.auth.get());
        state.setPin(QStringLiteral("4821"));
        state.setPassword(password);
        state.submit();
        QTRY_VERIFY(!state.busy());
        QVERIFY(!state.isFinished());
        QCOMPARE(state.pin(), QStringLiteral("4821"));
        QCOMPARE(state.password(), password);
        QVERIFY(state.canSubmit());
        QFETCH(QString, toast);
        QCOMPARE(rig.toasts(), QStringList{toast});
        QTEST(reported.count(), "reported");
        // What was typed is never part of a report.
        for (const QString &error : reported.errors) {
            QVERIFY(!error.contains(QStringLiteral("4821")));
            QVERIFY(!error.contains(password));
        }
        QCOMPARE(rig.auth->user()->hasSecurityPin, std::optional<bool>(false));
        // The user may correct it and try again, or leave with no PIN.
        state.cancel();
        QCOMPARE(*state.result().value(), std::optional<QString>());
    }

    // The dialog went away while the request ran: nothing of it is touched, no toast, and the answer was no PIN.
    void aDialogGoneMidRequestIsLeftAlone()
    {
        Rig rig;
        rig.signIn();
        rig.backend.on(QStringLiteral("POST"), QStringLiteral("/users/me/security-pin"),
                       FakeResponse::json(QJsonObject{{"message", "ok"}}).after(100));
        auto *state = new SecurityPinDialogState(Reason::NotSetup, setupThrough(*rig.client), rig.auth.get());
        const Completer<std::optional<QString>> answer = state->result();
        state->setPin(QStringLiteral("4821"));
        state->setPassword(DemoShop::password());
        state->submit();
        state->viewGone();
        delete state;
        QTRY_COMPARE(rig.backend.count(QStringLiteral("POST"), QStringLiteral("/users/me/security-pin")), 1);
        QTest::qWait(250);
        QVERIFY(rig.toasts().isEmpty());
        QCOMPARE(*answer.value(), std::optional<QString>());
        QCOMPARE(rig.auth->user()->hasSecurityPin, std::optional<bool>(false));
    }

    // As a user meets it: counted as an open popup, the field focused, typed letters dropped, Enter with three digits
    // does nothing, the fourth sends; the wrong-PIN look; Escape answers no PIN.
    void inAWindow()
    {
        const std::unique_ptr<QQuickView> page = showBlankPage(QSize(600, 700));
        QVERIFY(page);
        QQuickView &view = *page;
        QQuickItem *root = view.rootObject();
        HttpClient client(QUrl(QStringLiteral("https://shop.example/api")));

        std::optional<std::optional<QString>> answer;
        auto ask = [&](Reason reason) -> QCoro::Task<void> {
            QCoro::Task<std::optional<QString>> shown =
                showSecurityPinModal(root, reason, setupThrough(client), nullptr);
            answer = co_await std::move(shown);
        };
        const int openBefore = ModalTracker::instance().openCount();
        QCoro::Task<void> first = ask(Reason::Required);
        QTRY_VERIFY(findInWindow(view, QStringLiteral("securityPinField")));
        QQuickItem *field = findInWindow(view, QStringLiteral("securityPinField"));
        QCOMPARE(ModalTracker::instance().openCount(), openBefore + 1);
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(!findInWindow(view, QStringLiteral("securityPinInvalid"))->isVisible());
        QVERIFY(!findInWindow(view, QStringLiteral("securityPinPassword"))->isVisible());
        typeInto(view, QStringLiteral("1a2 3"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("123"));
        QVERIFY(!findInWindow(view, QStringLiteral("securityPinSubmit"))->isEnabled());
        QTest::keyClick(&view, Qt::Key_Return);
        QTest::qWait(20);
        QVERIFY(!answer.has_value());
        typeInto(view, QStringLiteral("4"));
        QVERIFY(findInWindow(view, QStringLiteral("securityPinSubmit"))->isEnabled());
        QTest::keyClick(&view, Qt::Key_Enter);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, std::optional<QString>(QStringLiteral("1234")));
        QTRY_VERIFY(!findInWindow(view, QStringLiteral("securityPinField")));
        QCOMPARE(ModalTracker::instance().openCount(), openBefore);

        // The PIN just sent was wrong: a fresh, empty field with the red outline and the pill; Escape is no PIN.
        answer.reset();
        QCoro::Task<void> second = ask(Reason::Invalid);
        QTRY_VERIFY(findInWindow(view, QStringLiteral("securityPinField")));
        QCOMPARE(findInWindow(view, QStringLiteral("securityPinField"))->property("text").toString(), QString());
        QVERIFY(findInWindow(view, QStringLiteral("securityPinInvalid"))->isVisible());
        QTest::keyClick(&view, Qt::Key_Escape);
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, std::optional<QString>());
    }

    // No window to ask in: no PIN, at once.
    void noWindowMeansNoPin()
    {
        HttpClient client(QUrl(QStringLiteral("https://shop.example/api")));
        QObject loose;
        ReportedErrors reported;
        QCOMPARE(awaitTask(showSecurityPinModal(&loose, Reason::Required, setupThrough(client), nullptr)),
                 std::optional<QString>());
    }
};

QTEST_MAIN(TestSecurityPinModal)
#include "test_security_pin_modal.moc"
