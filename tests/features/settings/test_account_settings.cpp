// The account dialogs and the devices card: when each submit is offered (trimmed and untrimmed fields), the one PIN
// digits filter, what each request sends, the held user or token after a success (also once the dialog or card was
// closed mid-request, then without a toast), failures keeping the fields, and the dialogs in a window.
#include "settings_rig.h"

#include "core/network/api_client.h"
#include "core/widgets/security_pin_modal.h"
#include "features/settings/widgets/account_dialogs.h"
#include "features/settings/widgets/devices_card.h"
#include "platform/detached_task.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Fill = std::function<void(AccountDialogState &)>;

} // namespace

// QTest::addColumn and QFETCH carry each value through Qt's metatype system, which is how a table
// row can hold a function. The macro specialises a Qt template, so it has to stand at global
// scope, outside the unnamed namespace, and before the first use of Fill as a column.
Q_DECLARE_METATYPE(Fill)

class TestAccountSettings : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before submitRules() and then runs that once per row. Each row names the
    // dialog to build, how to fill it in and whether submit must then be offered.
    void submitRules_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<bool>("offered");
        // Each of these helpers wraps its arguments, captured by value, in a Fill that runs later
        // on the state submitRules() builds. The static_cast is unchecked, so a row's dialog name
        // must match its helper: "profile" with profile(), "email" with email(), "pin" with pin().
        auto profile = [](QString name) {
            return Fill([name](AccountDialogState &s) { static_cast<EditProfileDialogState &>(s).setName(name); });
        };
        auto email = [](QString address, QString password) {
            return Fill([address, password](AccountDialogState &s) {
                auto &e = static_cast<ChangeEmailDialogState &>(s);
                e.setEmail(address);
                e.setPassword(password);
            });
        };
        auto pin = [](QString digits, QString password) {
            return Fill([digits, password](AccountDialogState &s) {
                auto &p = static_cast<AccountPinDialogState &>(s);
                p.setPin(digits);
                p.setPassword(password);
            });
        };
        // The name is judged trimmed: three spaces count as no name, while " Ann " in the next row
        // is enough.
        QTest::newRow("profile: spaces only") << "profile" << profile("   ") << false;
        QTest::newRow("profile: a name") << "profile" << profile(" Ann ") << true;
        QTest::newRow("e-mail: no password") << "email" << email("a@b.c", "") << false;
        // A password is judged as typed, since spaces can be a real part of it: two spaces are
        // accepted here, whereas the two-space address in the next row is refused.
        QTest::newRow("e-mail: password of spaces") << "email" << email("a@b.c", "  ") << true;
        QTest::newRow("e-mail: blank address") << "email" << email("  ", "pw") << false;
        QTest::newRow("pin: three digits") << "pin" << pin("123", "pw") << false;
        QTest::newRow("pin: four digits") << "pin" << pin("1234", "pw") << true;
        // An empty PIN is a valid request, meaning removal, so it is offered as long as the
        // password is there; a PIN that was started but has only three digits is not.
        QTest::newRow("pin: empty removes") << "pin" << pin("", "pw") << true;
        QTest::newRow("pin: no password") << "pin" << pin("1234", "") << false;
    }
    void submitRules()
    {
        QFETCH(QString, dialog);
        QFETCH(Fill, fill);
        QFETCH(bool, offered);
        // A fresh rig per row keeps rows independent. The states get a null session because only
        // canSubmit() is asked and nothing is submitted, so no user is ever updated.
        SettingsRig rig;
        std::unique_ptr<AccountDialogState> state;
        if (dialog == "profile")
            state = std::make_unique<EditProfileDialogState>(*rig.client, nullptr);
        else if (dialog == "email")
            state = std::make_unique<ChangeEmailDialogState>(*rig.client, nullptr);
        else
            state = std::make_unique<AccountPinDialogState>(*rig.client, nullptr);
        fill(*state);
        QCOMPARE(state->canSubmit(), offered);
    }

    // One filter for both PIN fields: ASCII digits kept, everything else dropped, at most six.
    void pinDigitsFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "1234" << "1234";
        QTest::newRow("paste with letters") << "12a34" << "1234";
        // The limit cuts from the end: the first six digits stay and the 7 is dropped.
        QTest::newRow("seventh digit") << "1234567" << "123456";
        // These characters are digits to Unicode, so a filter built on QChar::isDigit() would let
        // them through; the expected result is empty because only 0 to 9 count.
        QTest::newRow("Bengali digits") << QString::fromUtf8("১২৩৪") << "";
        QTest::newRow("Devanagari digits") << QString::fromUtf8("१२३४") << "";
        QTest::newRow("spaces and signs") << " -12 34+" << "1234";
    }
    void pinDigitsFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        SettingsRig rig;
        AccountPinDialogState state(*rig.client, nullptr);
        state.setPin(typed);
        QCOMPARE(state.pin(), kept);
        // The account dialog is checked through its setter and the other PIN dialog through its
        // static filter, against the same expected text, so the two cannot drift apart unnoticed.
        QCOMPARE(SecurityPinDialogState::digitsOnly(typed), kept);
    }

    // Takes three dialogs in turn over one session: a plain success, an answer carrying a
    // different name, and a failure. Each starts from the user the one before it left behind.
    void profileUpdatesTheHeldUser()
    {
        SettingsRig rig;
        rig.signIn();
        EditProfileDialogState state(*rig.client, rig.auth.get());
        // The field starts with the held user's name, which is why the second dialog below can
        // submit without being given one.
        QCOMPARE(state.name(), QStringLiteral("Rina"));
        // The spy has to be connected before submit(), or a finished() signal could be missed.
        QSignalSpy finished(&state, &AccountDialogState::finished);
        state.setName(QStringLiteral("  Rina Das "));
        state.setPassword(QStringLiteral(" new pass "));
        state.submit();
        QTRY_COMPARE(finished.size(), 1);
        // The body is compared byte for byte, so key order counts too. The name goes out trimmed,
        // but the password keeps its outer spaces, because trimming would silently set a different
        // password.
        QCOMPARE(rig.backend.requestsTo("PATCH", "/users/me").first().body,
                 QByteArray(R"({"name":"Rina Das","password":" new pass "})"));
        QCOMPARE(rig.auth->user()->name, QStringLiteral("Rina Das"));
        // The rig shares no Translations, so the toast carries the translation key itself rather
        // than an English sentence.
        QCOMPARE(rig.toasts(), QStringList{"success: settings.profileUpdated"});

        // The server's own name wins; a failure keeps the fields and the user.
        rig.backend.on("PATCH", "/users/me", FakeResponse::json(QJsonObject{{"name", "RINA"}}));
        EditProfileDialogState again(*rig.client, rig.auth.get());
        again.submit();
        QTRY_VERIFY(again.isFinished());
        QCOMPARE(rig.auth->user()->name, QStringLiteral("RINA"));
        rig.backend.on("PATCH", "/users/me", FakeResponse::error(400, "", ""));
        EditProfileDialogState failing(*rig.client, rig.auth.get());
        failing.setName(QStringLiteral("Other"));
        failing.submit();
        // A failed submit never finishes the dialog, so the end of the request is seen by busy()
        // clearing. Only after that do the toast and the kept fields mean anything.
        QTRY_VERIFY(!failing.busy());
        QCOMPARE(rig.toasts().last(), QStringLiteral("error: Failed to update profile"));
        QCOMPARE(failing.name(), QStringLiteral("Other"));
        QCOMPARE(rig.auth->user()->name, QStringLiteral("RINA"));
        QVERIFY(!failing.isFinished());
    }

    // Walks one dialog state through a refused password, the move to step 2, a step back, a
    // refused code and the final success. The order matters, since each part relies on the fields
    // the previous one kept or cleared.
    void emailChangeInTwoSteps()
    {
        SettingsRig rig;
        rig.signIn();
        // Created before the first request so that it is already collecting when the refused
        // password and the refused code come back; the checks at the end read what it gathered.
        ReportedErrors reported;
        ChangeEmailDialogState state(*rig.client, rig.auth.get());
        state.setEmail(QStringLiteral(" ann@example.com "));
        state.setPassword(QStringLiteral("wrong"));
        state.submit();
        QTRY_VERIFY(!state.busy());
        QCOMPARE(state.step(), 1);
        QCOMPARE(rig.toasts().last(), QStringLiteral("error: Current password is incorrect"));

        // Only the password is entered again: the address survived the failure, as the request
        // body checked below shows.
        state.setPassword(DemoShop::password());
        state.submit();
        QTRY_COMPARE(state.step(), 2);
        QVERIFY(!state.busy());
        // The password is dropped as soon as step 2 is reached. That is why going back below
        // leaves canSubmit() false until it is typed again.
        QCOMPARE(state.password(), QString());
        QCOMPARE(state.sentTo(), QStringLiteral("Code sent to ann@example.com"));
        QCOMPARE(rig.backend.requestsTo("POST", "/users/me/request-email-change").last().body,
                 QByteArray(R"({"newEmail":"ann@example.com","currentPassword":"demo-shop-1"})"));

        // Back keeps the address and the code; continuing again needs the password.
        state.setCode(QStringLiteral("000000"));
        state.back();
        QCOMPARE(state.step(), 1);
        QCOMPARE(state.code(), QStringLiteral("000000"));
        QVERIFY(!state.canSubmit());
        state.setPassword(DemoShop::password());
        state.submit();
        QTRY_COMPARE(state.step(), 2);
        // On step 2 the same submit() sends the code instead of the password. The code is still
        // 000000, kept through the step back, and the demo back-end refuses it.
        state.submit();
        QTRY_VERIFY(!state.busy());
        QCOMPARE(rig.toasts().last(), QStringLiteral("error: Invalid or expired code"));
        QCOMPARE(state.code(), QStringLiteral("000000"));
        state.setCode(QStringLiteral(" 123456 "));
        state.submit();
        QTRY_VERIFY(state.isFinished());
        // The code typed as " 123456 " is sent trimmed, together with the trimmed address from
        // step 1.
        QCOMPARE(rig.backend.requestsTo("POST", "/users/me/verify-email-change").last().body,
                 QByteArray(R"({"newEmail":"ann@example.com","code":"123456"})"));
        QCOMPARE(rig.auth->user()->email, QStringLiteral("ann@example.com"));
        QCOMPARE(rig.toasts().last(), QStringLiteral("success: settings.emailChanged"));
        // Nothing secret ever reaches the error reports.
        QVERIFY(!reported.anyContext(DemoShop::password()));
        // Both the contexts and the messages of the reports are searched, since the password could
        // leak through either.
        for (const QString &error : reported.errors)
            QVERIFY(!error.contains(DemoShop::password()));
    }

    // Sets a PIN, removes it and then fails to set another, all on one session. The held user's
    // flag must go from false to true to false, and stay false after the failure.
    void pinSetAndRemoved()
    {
        SettingsRig rig;
        rig.signIn();
        AccountPinDialogState set(*rig.client, rig.auth.get());
        set.setPin(QStringLiteral("1234"));
        set.setPassword(DemoShop::password());
        set.submit();
        QTRY_VERIFY(set.isFinished());
        QCOMPARE(rig.auth->user()->hasSecurityPin, std::optional<bool>(true));
        QCOMPARE(rig.toasts().last(), QStringLiteral("success: security.pinSetSuccess"));

        AccountPinDialogState removed(*rig.client, rig.auth.get());
        // No PIN is entered, so the field is empty; the request must then carry an explicit null,
        // not an empty string, to ask for removal.
        removed.setPassword(DemoShop::password());
        removed.submit();
        QTRY_VERIFY(removed.isFinished());
        QCOMPARE(rig.backend.requestsTo("POST", "/users/me/security-pin").last().body,
                 QByteArray(R"({"securityPin":null,"currentPassword":"demo-shop-1"})"));
        QCOMPARE(rig.auth->user()->hasSecurityPin, std::optional<bool>(false));
        QCOMPARE(rig.toasts().last(), QStringLiteral("success: security.pinRemovedSuccess"));

        rig.backend.on("POST", "/users/me/security-pin", FakeResponse::error(400, "", ""));
        AccountPinDialogState failing(*rig.client, rig.auth.get());
        failing.setPin(QStringLiteral("9999"));
        failing.setPassword(QStringLiteral("x"));
        failing.submit();
        QTRY_VERIFY(!failing.busy());
        QCOMPARE(rig.toasts().last(), QStringLiteral("error: security.updateFailed"));
        QCOMPARE(failing.pin(), QStringLiteral("9999"));
        // The PIN 9999 was refused, so the flag must still say that there is none, even though the
        // field keeps the digits for another try.
        QCOMPARE(rig.auth->user()->hasSecurityPin, std::optional<bool>(false));
    }

    // A dialog closed by a tap outside while its request ran: the held user still takes the change, no toast shows.
    void closedDialogsStillUpdateTheUser_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("profile") << "profile";
        QTest::newRow("e-mail") << "email";
        QTest::newRow("pin") << "pin";
    }
    void closedDialogsStillUpdateTheUser()
    {
        QFETCH(QString, dialog);
        // Declared before the state, so the client, session and back-end outlive it; the late
        // answer still needs them once the state is destroyed.
        SettingsRig rig;
        rig.signIn();
        std::unique_ptr<AccountDialogState> state;
        if (dialog == "profile") {
            rig.backend.on("PATCH", "/users/me", FakeResponse::json(QJsonObject{{"name", "Late"}}).after(300));
            auto profile = std::make_unique<EditProfileDialogState>(*rig.client, rig.auth.get());
            profile->setName(QStringLiteral("Late"));
            state = std::move(profile);
        } else if (dialog == "email") {
            // Only the second request is delayed. The first must answer promptly because the
            // dialog has to reach step 2 before its code can be submitted and the dialog closed.
            rig.backend.on("POST", "/users/me/verify-email-change", FakeResponse::json(QJsonObject{}).after(300));
            rig.backend.on("POST", "/users/me/request-email-change", FakeResponse::json(QJsonObject{}));
            auto email = std::make_unique<ChangeEmailDialogState>(*rig.client, rig.auth.get());
            email->setEmail(QStringLiteral("late@shop.test"));
            email->setPassword(QStringLiteral("pw"));
            email->submit();
            QTRY_COMPARE(email->step(), 2);
            email->setCode(QStringLiteral("123456"));
            state = std::move(email);
        } else {
            rig.backend.on("POST", "/users/me/security-pin", FakeResponse::json(QJsonObject{}).after(300));
            auto pin = std::make_unique<AccountPinDialogState>(*rig.client, rig.auth.get());
            pin->setPin(QStringLiteral("4321"));
            pin->setPassword(QStringLiteral("pw"));
            state = std::move(pin);
        }
        // Starts from an empty toast list, so anything found at the end was raised by the submit
        // below. The stack is attached again after the reset, as the rig's constructor does.
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(&rig.toastStack);
        // The order is the point of the test: the request starts while the state is alive, the
        // state learns that its view has gone, and then it is destroyed, all before the delayed
        // answer arrives.
        state->submit();
        state->viewGone();
        state.reset();
        if (dialog == "profile")
            QTRY_COMPARE(rig.auth->user()->name, QStringLiteral("Late"));
        else if (dialog == "email")
            QTRY_COMPARE(rig.auth->user()->email, QStringLiteral("late@shop.test"));
        else
            QTRY_COMPARE(rig.auth->user()->hasSecurityPin, std::optional<bool>(true));
        // A toast could follow the user's update, so an immediate check might pass too early; the
        // short wait gives one time to appear.
        QTest::qWait(50);
        QVERIFY(rig.toasts().isEmpty());
    }

    // Covers three answers to the same request: one with a new token, one without a token, and a
    // failure. The session is then rebuilt from its stores to prove that the token was saved and
    // not just held in memory.
    void revokeKeepsThisDeviceSignedIn()
    {
        SettingsRig rig;
        rig.signIn();
        DevicesCardState card;
        card.setClient(*rig.client);
        card.setSession(rig.auth.get());
        card.revoke();
        card.revoke(); // busy: ignored
        QTRY_VERIFY(!card.busy());
        // Two calls to revoke() but one request: the second came while the first was running.
        QCOMPARE(rig.backend.count("POST", "/users/me/revoke-sessions"), 1);
        // signIn() stored the token from settingsTestToken(), while the one expected here is the
        // demo shop's, so it must have come from the revoke answer.
        QCOMPARE(rig.auth->token(), std::optional<QString>(DemoShop::token()));
        QCOMPARE(rig.toasts(), QStringList{"success: settings.revokeDone"});
        // Stored in the secure store, where a restarted session finds it.
        QCOMPARE(awaitTask(rig.secrets.read(AuthProvider::kTokenKey)), std::optional<QString>(DemoShop::token()));
        // The token belongs in the secure store alone; a copy in the ordinary preferences would be
        // a leak.
        QVERIFY(!rig.prefs.contains(AuthProvider::kTokenKey));
        // A second provider over the same two stores stands for the app starting again. It loads
        // asynchronously, so its token is read only once isLoaded() is true.
        AuthProvider restarted(rig.secrets, rig.prefs, Clock::shared(), *rig.client);
        QTRY_VERIFY(restarted.isLoaded());
        QCOMPARE(restarted.token(), std::optional<QString>(DemoShop::token()));

        // No token in the answer: the current one stays, and it is still a success.
        rig.backend.on("POST", "/users/me/revoke-sessions", FakeResponse::json(QJsonObject{}));
        card.revoke();
        QTRY_VERIFY(!card.busy());
        QCOMPARE(rig.auth->token(), std::optional<QString>(DemoShop::token()));
        QCOMPARE(rig.toasts().last(), QStringLiteral("success: settings.revokeDone"));

        rig.backend.on("POST", "/users/me/revoke-sessions", FakeResponse::error(400, "", ""));
        card.revoke();
        QTRY_VERIFY(!card.busy());
        QCOMPARE(rig.toasts().last(), QStringLiteral("error: settings.revokeFailed"));
    }

    void aRemovedCardStillAppliesTheNewToken()
    {
        SettingsRig rig;
        rig.signIn();
        // The delay leaves time to destroy the card before the answer comes. The token must be
        // applied even then, since the session would otherwise go on with the old one.
        rig.backend.on("POST", "/users/me/revoke-sessions", FakeResponse::json(QJsonObject{{"token", "t-new"}}).after(300));
        auto card = std::make_unique<DevicesCardState>();
        card->setClient(*rig.client);
        card->setSession(rig.auth.get());
        card->revoke();
        card->viewGone();
        card.reset();
        QTRY_COMPARE(rig.auth->token(), std::optional<QString>(QStringLiteral("t-new")));
        QTest::qWait(50);
        QVERIFY(rig.toasts().isEmpty());
    }

    // The dialogs as a person meets them: the first field has the keyboard, the PIN field drops a typed letter; a tap
    // outside closes even while busy.
    void dialogsInAWindow()
    {
        SettingsRig rig;
        rig.signIn();
        // The dialogs opened below make their own states on the app's shared client, so it has to
        // point at this rig's back-end before the first one opens.
        rig.shareClient();
        QStringList errors;
        // The spinner is only a small module item that gives the dialogs a window and an engine to
        // open in; nothing about it is tested.
        auto host = loadModuleView(QStringLiteral("core/widgets/AppSpinner.qml"), &errors);
        QVERIFY2(host, qPrintable(errors.join('\n')));
        QQuickView &view = *host;
        view.resize(400, 800);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QObject *context = view.contentItem();
        // The dialog is shown by a task. It is run detached, not awaited, so the test can go on to
        // type and click while the dialog is open.
        runDetached(showSecurityPinDialog(context), QStringLiteral("test"));
        QTRY_VERIFY(findInWindow(view, QStringLiteral("accountPinField")));
        QQuickItem *field = findInWindow(view, QStringLiteral("accountPinField"));
        // The first field takes the keyboard as the dialog opens: typing starts at once.
        QTRY_VERIFY(field->hasActiveFocus());
        for (const QChar c : QStringLiteral("12a3"))
            QTest::keyClick(&view, c.toLatin1()); // a window takes keys one at a time
        // Four keys were sent, and the a left no trace in the visible field, so the filter works
        // through the QML binding as well as in the state.
        QCOMPARE(field->property("text").toString(), QStringLiteral("123"));
        QQuickItem *submit = findInWindow(view, QStringLiteral("accountDialogSubmit"));
        // Half opacity is how the button shows that submit is not offered: there are three digits
        // and no password.
        QCOMPARE(submit->opacity(), 0.5);
        // The point lies in the window's top left corner, outside the dialog, so the click counts
        // as a tap outside. The field must be gone before the next dialog opens.
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(!findInWindow(view, QStringLiteral("accountPinField")));

        runDetached(showChangeEmailDialog(context), QStringLiteral("test"));
        QTRY_VERIFY(findInWindow(view, QStringLiteral("emailField")));
        QTRY_VERIFY(findInWindow(view, QStringLiteral("emailField"))->hasActiveFocus());
        // The title is drawn in capitals, and with no translations shared it is the key that gets
        // capitalised.
        QCOMPARE(findInWindow(view, QStringLiteral("accountDialogTitle"))->property("text").toString(),
                 QStringLiteral("SETTINGS.CHANGEEMAIL"));
        // A screenshot is saved only when the variable is set; its value is used as the target
        // directory.
        if (qEnvironmentVariableIsSet("TILLORA_SHOTS"))
            view.grabWindow().save(qEnvironmentVariable("TILLORA_SHOTS") + QStringLiteral("/email-dialog-400.png"));
        QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(!findInWindow(view, QStringLiteral("emailField")));
        // The shared client is application-wide and the rig's destructor leaves it alone, so the
        // test has to undo shareClient() itself.
        ApiClient::resetForTests();
    }
};

// Supplies main() with the application object that the windows and event loops above need. The moc
// file is included below because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestAccountSettings)
#include "test_account_settings.moc"
