/*
 * Brings up the application's root view and checks what appears in it, from the bare QML over
 * hand-made holders to a full start on a temporary data folder. A start yields a runtime, which
 * owns the router, preferences and translations, and a view showing either the app or a fallback
 * page. The tests check failed() on the runtime first and then look items up by object name,
 * waiting where the event loop has to run. Exit requests, toasts and the maintenance hook are
 * process-wide, so tests reach them without going through the runtime. A last group checks which
 * server addresses are accepted.
 */
#include "app/app_entry.h"
#include "core/services/build_info.h"
#include "app/router/app_router.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/providers/update_provider.h"
#include "core/services/pos_layout_prefs.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "fixtures.h"
#include "platform/platform_host.h"
#include "platform_fakes.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "root_rig.h"
#include "view_rig.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

class TestRootView : public QObject {
    Q_OBJECT

private slots:
    void theRootViewLoadsOffscreen()
    {
        UpdateService updates;
        // The holders must exist before the QML is loaded, since the root view reads them. They
        // are declared before the view as well, so the view is destroyed first.
        SharedRootHolders holders(updates);
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("app/TilloraApp.qml"), &errors);
        QVERIFY2(view, qPrintable(errors.join(QLatin1Char('\n'))));
        QVERIFY(findItem(view->rootObject(), QStringLiteral("rootHost")));
        // No event loop has run since loading, so the splash has to be part of the very first
        // state.
        QVERIFY(findItem(view->rootObject(), QStringLiteral("splashScreen")));
    }

    void startAppShowsTheAppFromAFreshDataFolder()
    {
        StartedApp app(QStringLiteral("data"));
        QVERIFY2(!app.runtime->failed(), qPrintable(app.runtime->failure()));
        QCOMPARE(app.view.rootObject()->objectName(), QStringLiteral("tilloraApp"));
        // Compares addresses: the shared preferences must be the very object the runtime holds,
        // not a second one reading the same file.
        QCOMPARE(&Preferences::shared(), app.runtime->preferences());
        QVERIFY(Translations::isSupported(app.runtime->translations()->locale()));
        // Keeps only the two read bits for group and others and expects none to be left, so either
        // one alone fails the check.
        QCOMPARE(QFile::permissions(app.host.dataDir) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        // The splash while the stored session is read, then the signed-out start page.
        QVERIFY(findItem(app.view.rootObject(), QStringLiteral("splashScreen")));
        QTRY_VERIFY(findItem(app.view.rootObject(), QStringLiteral("onboardingTitle")));
        QCOMPARE(findItem(app.view.rootObject(), QStringLiteral("onboardingTitle"))->property("text").toString(),
                 QStringLiteral("Welcome to Tillora"));
        // The router must agree with the page on screen, not only show the right title.
        QCOMPARE(app.runtime->router()->currentLocation(), QStringLiteral("/onboarding"));
    }

    void backOnTheWelcomePageAsksBeforeClosing_data()
    {
        // The button column holds the object name to click, the exits column the number of exit
        // requests expected afterwards.
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("exits");
        QTest::newRow("exit") << "confirmationConfirm" << 1;
        QTest::newRow("stay") << "confirmationCancel" << 0;
    }

    // Start-up gives the back chain and the welcome page the app's own dialog: Back asks, in
    // English texts, and only a yes closes the app.
    void backOnTheWelcomePageAsksBeforeClosing()
    {
        QFETCH(QString, button);
        QFETCH(int, exits);
        // Made before the app, so it is in place during start-up and outlives it. It counts
        // requests to close, and the test process goes on after a yes.
        FakeAppExit appExit;
        StartedApp app;
        QVERIFY2(!app.runtime->failed(), qPrintable(app.runtime->failure()));
        QQuickView &view = app.view;
        QVERIFY(showAt(view, QSize(800, 600)));
        QTRY_VERIFY(findInWindow(view, QStringLiteral("onboardingScreen")));
        QQuickItem *welcome = findInWindow(view, QStringLiteral("onboardingScreen"));
        // Key events go to the item with the active focus, so an Escape sent earlier might never
        // reach the page.
        QTRY_VERIFY(welcome->hasActiveFocus());

        QTest::keyClick(&view, Qt::Key_Escape);
        QQuickItem *title = nullptr;
        // The assignment sits inside the condition so that each poll looks again; title then holds
        // the item found by the last one.
        QTRY_VERIFY((title = findInWindow(view, QStringLiteral("confirmationTitle"))));
        QCOMPARE(title->property("text").toString(), QStringLiteral("Exit Tillora?"));
        QCOMPARE(findInWindow(view, QStringLiteral("confirmationMessage"))->property("text").toString(),
                 QStringLiteral("Do you want to close Tillora?"));
        // Asking must not count as leaving: nothing may be requested before a button is clicked.
        QCOMPARE(appExit.requests, 0);

        QQuickItem *choice = findInWindow(view, button);
        // The dialog may still be opening. A button without size or full opacity has no reliable
        // point to click, so the test waits for its final state.
        QTRY_VERIFY(choice->isVisible() && choice->width() > 0 && choice->opacity() == 1);
        // The click goes to the middle of the button in window coordinates: a button of 100 by 40
        // placed at (300, 400) is hit at (350, 420).
        QTest::mouseClick(&view, Qt::LeftButton, {},
                          choice->mapToScene(QPointF(choice->width() / 2, choice->height() / 2)).toPoint());
        QTRY_VERIFY(!findInWindow(view, QStringLiteral("confirmationTitle")));
        QTRY_COMPARE(appExit.requests, exits);
        // With 0 exits expected the comparison above passes at once, so this pause is what would
        // reveal a late request after "stay", or a second one after "exit".
        QTest::qWait(50);
        QCOMPARE(appExit.requests, exits);
    }

    // A toast raised by a screen is drawn in the window, over the page (the stack lives in the window's overlay).
    void aToastShowsInTheWindow()
    {
        StartedApp app(QStringLiteral("data"));
        QVERIFY2(!app.runtime->failed(), qPrintable(app.runtime->failure()));
        QVERIFY(showAt(app.view, QSize(800, 600)));
        // The page has to be there first, otherwise the toast would not be shown to appear over
        // it.
        QTRY_VERIFY(findInWindow(app.view, QStringLiteral("onboardingTitle")));
        AppToast::instance().success(QStringLiteral("Code sent"));
        QQuickItem *message = nullptr;
        QTRY_VERIFY((message = findInWindow(app.view, QStringLiteral("toastMessage"))));
        QVERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(), QStringLiteral("Code sent"));
        // The toast holder is one object for the whole process, so it is emptied here to keep this
        // message out of later tests.
        AppToast::instance().resetForTests();
    }

    void anUnreadablePreferenceFileShowsTheFallbackAndStays()
    {
        TempDataDir dir;
        PlatformHost host;
        host.dataDir = dir.path();
        // Creates a folder where the file should be. Opening it as a file then fails for any user,
        // which removing read permission would not ensure for an administrator.
        QVERIFY(QDir().mkpath(dir.file(QStringLiteral("preferences.json"))));
        ReportedErrors reported;
        QQuickView view;
        // A failed start still returns a runtime, and the view is filled all the same, so the user
        // gets a page instead of an empty window.
        const auto runtime = startApp(host, view);
        QVERIFY(runtime->failed());
        QCOMPARE(reported.count(), 1);
        QVERIFY(view.rootObject());
        QCOMPARE(view.rootObject()->objectName(), QStringLiteral("errorFallback"));
        // The page shows a general sentence, while the error itself goes to the reporter counted
        // above.
        QCOMPARE(view.rootObject()->property("message").toString(), QStringLiteral("Something went wrong"));
        // The unreadable entry must still be there: start-up may not delete it or replace it with
        // fresh defaults.
        QVERIFY(QFileInfo(dir.file(QStringLiteral("preferences.json"))).isDir());
    }

    void viewsReachTheProcessWideHolders()
    {
        StartedApp app;
        QVERIFY2(!app.runtime->failed(), qPrintable(app.runtime->failure()));
        const std::unique_ptr<AppRuntime> &runtime = app.runtime;
        // Set before the QML object exists, so the first read of layout tests the current value
        // and the later change to "shop" tests the binding.
        QVERIFY(runtime->posLayoutPrefs()->setLayout(QStringLiteral("counter")));
        // Uses the engine of the running view, so the names below resolve to the same holders that
        // the app's own pages read.
        QQmlComponent component(app.view.engine());
        component.setData("import QtQml\nimport Tillora\nQtObject {\n"
                          "  property string layout: PosLayoutPrefs.layout\n"
                          "  property string closing: DaySummaryPrefs.closingTime\n"
                          "  property bool gate: UpdateProvider.updateRequired\n"
                          "  property int market: MarketRebuildScope.revision\n"
                          "  property bool maintenance: MaintenanceProvider.active\n"
                          "  property int stores: AppStateProvider.storeGeneration\n"
                          "  property int columns: PosLayouts.columnsFor(layout, false, 1200)\n"
                          "}",
                          QUrl());
        // Creation returns null on a QML error, for example when one of the holder names is not
        // registered.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("layout").toString(), QStringLiteral("counter"));
        QCOMPARE(object->property("closing").toString(), QStringLiteral("21:00"));
        QCOMPARE(object->property("gate").toBool(), false);
        QCOMPARE(object->property("market").toInt(), 0);
        QCOMPARE(object->property("maintenance").toBool(), false);
        // Raised after the binding was made, so reading 1 straight afterwards shows that the
        // change signal reaches QML without a reload.
        runtime->appState()->bumpStoreGeneration();
        QCOMPARE(object->property("stores").toInt(), 1);
        QCOMPARE(object->property("columns").toInt(), 1);
        QVERIFY(runtime->posLayoutPrefs()->setLayout(QStringLiteral("shop")));
        QCOMPARE(object->property("layout").toString(), QStringLiteral("shop"));
        // The shared client's maintenance hook reaches the holder the views read.
        QVERIFY(ApiClient::onMaintenance);
        // Called directly, as if a response had announced maintenance; the bound property must
        // turn true at once.
        ApiClient::onMaintenance(QStringLiteral("Back soon"), true);
        QCOMPARE(object->property("maintenance").toBool(), true);
    }

    void apiBaseMustBeSecureUnlessLoopback_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://shop.example/api" << true;
        // Shows that a port and a longer path are fine as long as the path ends in /api.
        QTest::newRow("https with port and prefix") << "https://shop.example:8443/v2/api" << true;
        QTest::newRow("http loopback v4") << "http://127.0.0.1:8080/api" << true;
        QTest::newRow("http localhost") << "http://localhost:3000/api" << true;
        QTest::newRow("http loopback v6") << "http://[::1]:3000/api" << true;
        QTest::newRow("http elsewhere") << "http://shop.example/api" << false;
        // The host begins with the loopback address but belongs to another domain, so comparing
        // only the start of the string would let plain http through.
        QTest::newRow("http lookalike host") << "http://127.0.0.1.evil.example/api" << false;
        QTest::newRow("no /api") << "https://shop.example" << false;
        // The path has to end exactly in /api, so even one slash after it is refused.
        QTest::newRow("trailing slash") << "https://shop.example/api/" << false;
        QTest::newRow("query") << "https://shop.example/api?x=1" << false;
        QTest::newRow("user info") << "https://u:p@shop.example/api" << false;
        QTest::newRow("other scheme") << "ftp://shop.example/api" << false;
    }

    void apiBaseMustBeSecureUnlessLoopback()
    {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(isAcceptableApiBase(QUrl(url)), accepted);
    }

    // Puts the address the app is configured with through the same rule, so a bad setting fails
    // here and not at the first request.
    void theConfiguredApiBaseIsAcceptable() { QVERIFY(isAcceptableApiBase(QUrl(configuredApiBase()))); }
};

QTEST_MAIN(TestRootView)
#include "test_root_view.moc"
