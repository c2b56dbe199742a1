// The store-switch splash: when it shows, what it says, how long, and that it takes the taps.
#include "await_task.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/widgets/shop_splash_state.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// Builds a token in the three-part header.payload.signature form: header and claims as base64url
// without padding, then a fixed third part that is not computed from the other two.
QString validToken()
{
    const auto part = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    // exp counts seconds since 1970; 4102444800 is the start of the year 2100 in UTC, so the
    // session does not count as expired while the tests run.
    const QJsonObject claims{{"sub", "u-1"}, {"exp", 4102444800.0}};
    return part("{\"alg\":\"HS256\"}") + QLatin1Char('.') + part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) +
           QStringLiteral(".c2ln");
}

UserInfo user(const QString &organization = QStringLiteral("Rina Traders"))
{
    UserInfo u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("Rina");
    u.email = QStringLiteral("rina@shop.test");
    u.organizationId = QStringLiteral("org-1");
    u.organizationName = organization;
    return u;
}

// The name follows from the id, so "a" becomes "Store a", the text the tests compare with. Leaving
// the address out gives no address at all, which is a different input from a blank one.
StoreInfo store(const QString &id, std::optional<QString> address = std::nullopt)
{
    StoreInfo s;
    s.id = id;
    s.name = QStringLiteral("Store ") + id;
    s.address = std::move(address);
    return s;
}

// A session, signed out, with its stored state already read.
struct Session {
    // auth is built from the three members above it, so it has to stay declared last: members are
    // constructed in this order and destroyed in reverse.
    MemorySecureStore secrets;
    Preferences prefs;
    HttpClient http{QUrl(QStringLiteral("https://shop.example/api"))};
    AuthProvider auth{secrets, prefs, Clock::shared(), http};

    // Loading ends some time after the constructor of auth returns, so the event loop has to run
    // here before a test signs in.
    Session() { QTRY_VERIFY(auth.isLoaded()); }
    // The first store of the list becomes the active one, which is why the tests expect "Store a"
    // after a sign-in without a switch.
    void signIn(QList<StoreInfo> stores, UserInfo who = user()) { awaitTask(auth.setAuth(validToken(), who, stores)); }
    void switchTo(const QString &id) { awaitTask(auth.setActiveStore(id)); }
};

} // namespace

class TestShopSplash : public QObject {
    Q_OBJECT

private slots:
    // An empty name in a row stands for "no splash", and then the detail has to be empty too.
    void whatASessionChangeAnnounces_data()
    {
        QTest::addColumn<QList<StoreInfo>>("stores");
        QTest::addColumn<QString>("organization");
        QTest::addColumn<QString>("switchTo"); // empty: only the sign-in
        QTest::addColumn<QString>("name");     // empty: no splash
        QTest::addColumn<QString>("detail");

        // Store b's address is two spaces. It counts as no address, so its detail is the
        // organisation alone, without the separator.
        const QList<StoreInfo> two{store("a", QStringLiteral("12 Lake Road")), store("b", QStringLiteral("  "))};
        QTest::newRow("sign-in with two stores") << two << "Rina Traders" << "" << "Store a" << "Rina Traders · 12 Lake Road";
        QTest::newRow("switch, blank address") << two << "Rina Traders" << "b" << "Store b" << "Rina Traders";
        QTest::newRow("blank organisation") << two << " " << "" << "Store a" << "12 Lake Road";
        QTest::newRow("one store never") << QList<StoreInfo>{store("a")} << "Rina Traders" << "" << "" << "";
        // "zz" matches neither store, so there is no name to announce and the switch shows
        // nothing.
        QTest::newRow("an active id not in the list") << two << "Rina Traders" << "zz" << "" << "";
    }
    // The splash is made before the sign-in, so the sign-in reaches it as a change of session.
    void whatASessionChangeAnnounces()
    {
        QFETCH(QList<StoreInfo>, stores);
        QFETCH(QString, organization);
        QFETCH(QString, switchTo);
        QFETCH(QString, name);
        QFETCH(QString, detail);

        Session session;
        ManualTimers timers;
        ShopSplashState splash(&session.auth, timers);
        session.signIn(stores, user(organization));
        if (!switchTo.isEmpty()) {
            // The sign-in has already started a splash. Dismissing it and letting the fade run out
            // clears it, so what is checked below comes from the switch.
            splash.dismiss();
            timers.advance(ShopSplashState::kFadeFor);
            session.switchTo(switchTo);
        }
        QCOMPARE(splash.showing(), !name.isEmpty());
        QCOMPARE(splash.shopName(), name);
        QCOMPARE(splash.detail(), detail);
    }

    // The stored session loads after the splash exists: its first store is announced too.
    void theStoredSessionIsAnnouncedWhenItLoads()
    {
        // These outlive both providers below and carry the stored session from the first to the
        // second.
        MemorySecureStore secrets;
        Preferences prefs;
        HttpClient http(QUrl(QStringLiteral("https://shop.example/api")));
        {
            // The inner scope destroys the first provider before the second is made, as when the
            // app is closed and started again.
            AuthProvider first(secrets, prefs, Clock::shared(), http);
            QTRY_VERIFY(first.isLoaded());
            awaitTask(first.setAuth(validToken(), user(), {store("a"), store("b")}));
        }
        AuthProvider restarted(secrets, prefs, Clock::shared(), http);
        ManualTimers timers;
        ShopSplashState splash(&restarted, timers);
        // Holds because loading does not finish inside the provider's constructor; the splash is
        // in place before the stored session arrives.
        QVERIFY(!splash.showing());
        QTRY_VERIFY(restarted.isLoaded());
        QTRY_VERIFY(splash.showing());
        QCOMPARE(splash.shopName(), QStringLiteral("Store a"));
    }

    // The splash reacts to a new active store, not to every change of the session: a renamed user
    // and a switch to the store already active both leave it hidden.
    void otherSessionChangesAreIgnored()
    {
        Session session;
        ManualTimers timers;
        ShopSplashState splash(&session.auth, timers);
        session.signIn({store("a"), store("b")});
        // Runs the sign-in's splash to its end in one step. The fade timer starts on the way, at
        // kShowFor, and has to fire within the same advance.
        timers.advance(ShopSplashState::kShowFor + ShopSplashState::kFadeFor);
        QVERIFY(!splash.showing());
        UserInfo renamed = user();
        renamed.name = QStringLiteral("Rina K");
        awaitTask(session.auth.updateUser(renamed));
        // Store a has been active since the sign-in, so this changes nothing.
        session.switchTo(QStringLiteral("a"));
        QVERIFY(!splash.showing());
        // A timer still waiting here would mean that a show had been started after all.
        QCOMPARE(timers.activeCount(), 0);
    }

    // 1100 ms shown, then 250 ms fading; a tap goes straight to the fade; a new switch
    // restarts the show with the new shop.
    void timing()
    {
        Session session;
        ManualTimers timers;
        ShopSplashState splash(&session.auth, timers);
        session.signIn({store("a"), store("b")});
        // The checks stand 1 ms before and exactly on each limit: 1099 and 1100 for the start of
        // the fade, 1349 and 1350 for its end.
        timers.advance(1099ms);
        QVERIFY(splash.showing() && !splash.fading());
        timers.advance(1ms);
        QVERIFY(splash.showing() && splash.fading());
        timers.advance(249ms);
        QVERIFY(splash.showing());
        timers.advance(1ms);
        QVERIFY(!splash.showing() && !splash.fading());

        // A to B to A quickly: A's name, and the show starts again at every switch.
        session.switchTo(QStringLiteral("b"));
        // 1000 ms is short of the 1100 ms show. The two steps make 2000 ms together, so without a
        // restart at the second switch the splash would be gone by the check below.
        timers.advance(1000ms);
        session.switchTo(QStringLiteral("a"));
        timers.advance(1000ms);
        QVERIFY(splash.showing() && !splash.fading());
        QCOMPARE(splash.shopName(), QStringLiteral("Store a"));

        // A tap skips to the fade; a second tap changes nothing; a switch while fading shows anew.
        splash.dismiss();
        QVERIFY(splash.fading());
        // 200 of the fade's 250 ms have passed when the switch comes.
        timers.advance(200ms);
        splash.dismiss();
        session.switchTo(QStringLiteral("b"));
        QVERIFY(splash.showing() && !splash.fading());
        QCOMPARE(splash.shopName(), QStringLiteral("Store b"));
        // Now 300 ms after the first tap. A fade timer left over from before the switch would have
        // fired at 250 ms and hidden the new show.
        timers.advance(100ms);
        QVERIFY(splash.showing() && !splash.fading());

        // Signing out takes the splash away at once.
        awaitTask(session.auth.logout());
        QVERIFY(!splash.showing());
        QCOMPARE(timers.activeCount(), 0);
    }

    // Tries both orders of destruction: the splash before its session, then the session before its
    // splash.
    void theSplashGoesBeforeTheSession()
    {
        ManualTimers timers;
        // Held by pointer so that the test can end the session while a splash still exists.
        auto session = std::make_unique<Session>();
        {
            ShopSplashState splash(&session->auth, timers);
            session->signIn({store("a"), store("b")});
            // The splash has to be destroyed in the middle of its show, with a timer pending, for
            // the next check to mean something.
            QVERIFY(splash.showing());
        }
        QCOMPARE(timers.activeCount(), 0);
        // Changes the store after the splash is gone; a connection left behind would call into a
        // destroyed object.
        session->switchTo(QStringLiteral("b"));
        // And a session that goes first leaves a splash that shows nothing.
        ShopSplashState late(&session->auth, timers);
        session.reset();
        // Far longer than the 1350 ms of a whole show, so a timer that outlived the session would
        // have fired.
        timers.advance(5s);
        QVERIFY(!late.showing());
    }

    // The view: in the root view, above an open dialog, taking every tap until it is gone.
    void theCardCoversDialogsAndTakesTheTaps()
    {
        Session session;
        // The page below names no session; its ShopSplash finds this one through the shared
        // provider.
        AuthProvider::setShared(&session.auth);
        // Runs on an early return from a failed check as well. Declared after the session and
        // before the view, it clears the pointer once the view is gone and while the session still
        // exists.
        const auto unshare = qScopeGuard([] { AuthProvider::setShared(nullptr); });
        QStringList errors;
        // The root counts taps on the page, the popup counts taps on itself. NoAutoClose keeps the
        // dialog open when a tap lands outside it, so the last click still finds it there.
        const QByteArray page = "import QtQuick\nimport QtQuick.Controls\nimport Tillora\n"
                                "ShopSplash {\n"
                                "  width: 400; height: 400\n"
                                "  property int pageTaps: 0\n"
                                "  property int dialogTaps: 0\n"
                                "  MouseArea { anchors.fill: parent; onClicked: parent.pageTaps++ }\n"
                                "  Popup { objectName: 'dialog'; visible: true; x: 100; y: 100; width: 200; height: 200\n"
                                "    modal: true; closePolicy: Popup.NoAutoClose\n"
                                "    MouseArea { anchors.fill: parent; onClicked: dialogTaps++ } }\n"
                                "}\n";
        TempDataDir dir;
        QFile file(dir.file(QStringLiteral("SplashPage.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(page) > 0);
        // Closing writes out the buffered text before the view loads the file.
        file.close();
        QQuickView view;
        view.engine()->addImportPath(qmlImportDir());
        view.setSource(QUrl::fromLocalFile(file.fileName()));
        QQuickItem *root = view.rootObject();
        QVERIFY2(root, qPrintable(view.errors().isEmpty() ? QString() : view.errors().constFirst().toString()));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // The middle of the dialog, which spans 100 to 300 both ways. This first tap shows that
        // clicks reach the dialog while there is no splash.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 200));
        QTRY_COMPARE(root->property("dialogTaps").toInt(), 1);

        session.signIn({store("a"), store("b")});
        QTRY_VERIFY(root->property("showing").toBool());
        QObject *layer = root->findChild<QObject *>(QStringLiteral("shopSplashLayer"));
        QVERIFY(layer);
        // Waits until the layer is fully open, so that the clicks below meet it in place.
        QTRY_VERIFY(layer->property("opened").toBool());
        QCOMPARE(layer->findChild<QObject *>(QStringLiteral("shopSplashName"))->property("text").toString(),
                 QStringLiteral("Store a"));
        // One tap over the dialog and one over the bare page. Both counters have to stay as they
        // were, at 1 and 0.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 200));
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(root->property("dialogTaps").toInt(), 1);
        QCOMPARE(root->property("pageTaps").toInt(), 0);
        // The first tap started the fade; once it ends the dialog gets its taps again.
        QTRY_VERIFY(!root->property("showing").toBool());
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 200));
        QTRY_COMPARE(root->property("dialogTaps").toInt(), 2);
    }
};

QTEST_MAIN(TestShopSplash)
#include "test_shop_splash.moc"
