// A failure shown while the interface language switches: the banner or load error is written again in the new
// language at once, without a retry, and the holder tells its view; a message the server wrote stays as it came.
#include "fake_backend.h"
#include "manual_timers.h"

#include "core/network/http_client.h"
#include "core/network/shown_text.h"
#include "core/services/translations.h"
#include "features/auth/screens/login_screen_state.h"
#include "features/auth/screens/register_screen_state.h"
#include "features/customers/providers/customers_provider.h"
#include "features/sales/providers/sales_provider.h"
#include "platform/preferences.h"

#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

using namespace tillora;
using namespace tillora::testing;

namespace {

// A holder showing a failure, and how its view reads the text.
struct Shown {
    std::unique_ptr<QObject> holder;
    std::function<QString()> text;
};

// The text reader keeps a raw pointer into the object that the returned holder owns, so it may be
// called only while that Shown is alive. For the two forms it gives an empty string while the
// request is still running, which lets the caller poll it until the failure is in.
Shown failedHolder(const QString &which, HttpClient &http, TimerFactory &timers)
{
    // Only the HTTP client is given and the other two services stay null, so the forms here are
    // meant for refused requests alone.
    const AuthScreenServices services{&http, nullptr, nullptr};
    if (which == QLatin1String("sign-in")) {
        auto *form = new LoginScreenState(services);
        form->setEmail(QStringLiteral("rina@shop.bd"));
        form->setPassword(QStringLiteral("secret"));
        form->submit();
        return {std::unique_ptr<QObject>(form), [form] { return form->busy() ? QString() : form->errorText(); }};
    }
    if (which == QLatin1String("registration")) {
        auto *form = new RegisterScreenState(services, timers);
        // The three setters share one signature, so a single list of member pointers can fill all
        // three fields with the same text.
        for (auto set : {&RegisterScreenState::setName, &RegisterScreenState::setBusinessName,
                         &RegisterScreenState::setStoreName})
            (form->*set)(QStringLiteral("Rina Stores"));
        form->setEmail(QStringLiteral("rina@shop.bd"));
        form->setPassword(QStringLiteral("secret1"));
        // Equal to the password above, so a mismatch between the two cannot be the error that gets
        // shown.
        form->setConfirmPassword(QStringLiteral("secret1"));
        form->submit();
        return {std::unique_ptr<QObject>(form), [form] { return form->busy() ? QString() : form->errorText(); }};
    }
    if (which == QLatin1String("customers list")) {
        // No load is asked for here: the caller simply waits for the error that follows
        // construction. Until there is one, the reader turns the missing value into an empty
        // string.
        auto *list = new CustomersProvider(http, timers);
        return {std::unique_ptr<QObject>(list), [list] { return list->error().value_or(QString()); }};
    }
    // Every name not matched above ends here, so a row for a new holder needs its own branch or it
    // would test the sales list instead.
    auto *list = new SalesProvider(std::nullopt, QStringLiteral("Asia/Dhaka"), http);
    return {std::unique_ptr<QObject>(list), [list] { return list->error().value_or(QString()); }};
}

} // namespace

// The first test checks the text value alone, the second checks the same behaviour through real
// screen and list holders talking to a fake backend.
class TestLiveErrorTexts : public QObject {
    Q_OBJECT

private slots:
    // What each kind of text writes, before and after a switch: keys and our own fallbacks in the language of the
    // moment, the server's words as they came.
    void theValueIsWrittenWhenRead_data()
    {
        // The kind picks the branch of the switch in the test; 4 matches no case and leaves the
        // default, empty text. An empty key means the expected text is asItCame, unchanged in both
        // languages.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("asItCame");
        QTest::newRow("a key with its count") << 0 << "pos.itemsCount" << "";
        QTest::newRow("a failure with no answer") << 1 << "errors.noInternet" << "";
        QTest::newRow("a failure's fallback") << 2 << "payment.failed" << "";
        QTest::newRow("the server's own words") << 3 << "" << "Till 4 is closed";
        QTest::newRow("nothing") << 4 << "" << "";
    }
    void theValueIsWrittenWhenRead()
    {
        QFETCH(int, kind);
        QFETCH(QString, key);
        QFETCH(QString, asItCame);
        Preferences prefs;
        Translations translations(prefs);
        translations.initialize(QStringLiteral("en"));

        const TrParams count{{QStringLiteral("count"), QStringLiteral("3")}};
        ShownText shown;
        switch (kind) {
        case 0: shown = ShownText::key(key, count); break;
        case 1:
            // The fallback handed over is payment.failed, yet the row expects errors.noInternet: a
            // connection failure has a text of its own, which goes before the caller's fallback.
            shown = ShownText::failure(std::make_exception_ptr(HttpClientError(HttpErrorKind::ConnectionError, {},
                                                                               std::nullopt, QStringLiteral("refused"))),
                                       QStringLiteral("payment.failed"));
            break;
        case 2:
            // An exception that is no HTTP error gives only the fallback's text; its own words,
            // "disk full", must not be shown.
            shown = ShownText::failure(std::make_exception_ptr(std::runtime_error("disk full")), key);
            break;
        case 3: shown = ShownText::verbatim(asItCame); break;
        default: break;
        }
        // A lambda rather than a value, because it has to read the translator again after the
        // switch: the first call gives the English text, the second the Spanish one.
        const auto expected = [&] {
            return key.isEmpty() ? asItCame : fillTrParams(translations.translator().text(key), count);
        };
        QCOMPARE(shown.isEmpty(), kind == 4);
        const QString english = shown.text();
        QCOMPARE(english, expected());
        // The text object is not built again after this, so the next comparison passes only if it
        // looks its key up at each read.
        QVERIFY(translations.setLocale(QStringLiteral("es")));
        QCOMPARE(shown.text(), expected());
        // Guards against a key whose text is the same in both languages, which would let a text
        // stuck in English pass.
        if (!key.isEmpty())
            QVERIFY(shown.text() != english);
    }

    void aShownErrorFollowsASwitch_data()
    {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("serverMessage");
        QTest::addColumn<QString>("key");
        // A row with an empty server message names the key the holder must fall back to. The
        // status matters too: 502 on a list gives errors.serverUnreachable, while 422 gives the
        // general common.error.
        QTest::newRow("sign-in refused") << "sign-in" << 400 << "" << "auth.loginFailed";
        QTest::newRow("sign-in, the server's words") << "sign-in" << 401 << "Wrong password" << "";
        QTest::newRow("registration refused") << "registration" << 400 << "" << "auth.registrationFailed";
        QTest::newRow("customers list, server down") << "customers list" << 502 << "" << "errors.serverUnreachable";
        QTest::newRow("sales list refused") << "sales list" << 422 << "" << "common.error";
    }
    void aShownErrorFollowsASwitch()
    {
        QFETCH(QString, holder);
        QFETCH(int, status);
        QFETCH(QString, serverMessage);
        QFETCH(QString, key);
        Preferences prefs;
        Translations translations(prefs);
        translations.initialize(QStringLiteral("en"));
        Translations::setShared(&translations);
        // The shared pointer refers to a local object, so it must be cleared on every way out,
        // including the early return of a failed check. Declared after the translations, the guard
        // runs before they are destroyed.
        const auto unshare = qScopeGuard([] { Translations::setShared(nullptr); });

        FakeBackend backend;
        QVERIFY(backend.start());
        // Without a message the body is an empty object, which leaves the holder nothing to quote
        // and forces its own text.
        const FakeResponse answer = serverMessage.isEmpty()
                                        ? FakeResponse::json(status, QJsonObject())
                                        : FakeResponse::error(status, QStringLiteral("REFUSED"), serverMessage);
        // Both methods get the same answer for any path, so the holder fails whichever request it
        // sends.
        backend.on(QStringLiteral("GET"), QStringLiteral("/*"), answer);
        backend.on(QStringLiteral("POST"), QStringLiteral("/*"), answer);
        HttpClient http{QUrl(backend.baseUrl())};
        ManualTimers timers;

        // Declared after the backend, client and timers, so it is destroyed before them and never
        // outlives what it was built on.
        const Shown shown = failedHolder(holder, http, timers);
        const QString english = serverMessage.isEmpty() ? translations.translator().text(key) : serverMessage;
        // Runs the event loop until the answer has arrived and the text is set.
        QTRY_COMPARE(shown.text(), english);

        // The signal is named as a string because the holder is known here only as a QObject. The
        // spy starts after the failure is shown, so signals from the request itself are not
        // counted.
        QSignalSpy changed(shown.holder.get(), SIGNAL(changed()));
        QVERIFY(translations.setLocale(QStringLiteral("es")));
        // The event loop has not run since the switch, so the holder must have told its view
        // during setLocale itself.
        QVERIFY(!changed.isEmpty());
        if (serverMessage.isEmpty()) {
            QCOMPARE(shown.text(), translations.translator().text(key));
            QVERIFY(shown.text() != english);
        } else {
            QCOMPARE(shown.text(), serverMessage);
        }
        // Shows that the failure came from an answered request and not from a check inside the
        // form that stopped it before sending.
        QCOMPARE(backend.requests().size() > 0, true);
    }
};

QTEST_MAIN(TestLiveErrorTexts)
#include "test_live_error_texts.moc"
