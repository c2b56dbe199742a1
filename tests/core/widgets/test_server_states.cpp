// What the server's states look like: the maintenance bar and its notice, and the update-required screen's buttons.
#include "core/network/http_client.h"
#include "core/providers/maintenance_provider.h"
#include "core/providers/update_provider.h"
#include "core/services/translations.h"
#include "core/services/update_service.h"
#include "core/theme/app_motion.h"
#include "core/widgets/update_required_state.h"
#include "fixtures.h"
#include "platform/completer.h"
#include "platform/motion_settings.h"
#include "platform_fakes.h"

#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

namespace {

// An update action that ends when the test says, and can fail.
class GatedUpdateService final : public UpdateService {
public:
    // Counts the call before waiting, so `runs` also shows an action that is still under way. The
    // gate then decides the end: `true` completes the task, `false` throws, and the text of the
    // exception is what the failing row looks for in the report.
    QCoro::Task<void> update() override
    {
        ++runs;
        // A copy shares its state with `release`, so the test completes the member and this wait
        // resumes.
        Completer<bool> gate = release;
        const bool ok = co_await gate;
        if (!ok)
            throw std::runtime_error("store not reachable");
    }

    int runs = 0;
    Completer<bool> release;
};

// Sends a real mouse click through the window instead of calling the item, so visibility, enabled
// state and stacking count as they do for a user. An item 600 wide at the left edge is hit at x =
// 300.
void clickCentre(QQuickView &view, QQuickItem *item)
{
    QTest::mouseClick(&view, Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

} // namespace

class TestServerStates : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    // Like the translator, a member because only its address is handed over: it has to live as
    // long as the tests that load views.
    MotionSettings m_motion;

private slots:
    // Runs once, before any view is loaded. English is installed because the tests compare shown
    // text word for word, and reduced motion keeps animations from stretching the waits for opened
    // and closed states.
    void initTestCase()
    {
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
        m_motion.setReducedMotion(true);
        AppMotion::instance().attach(&m_motion);
    }

    // The bar follows the provider while the page stays; a tap shows the message of that moment, and the open notice
    // does not follow later changes.
    void theMaintenanceBarAndItsNotice()
    {
        HttpClient http(QUrl(QStringLiteral("https://shop.example/api")));
        MaintenanceProvider maintenance(http);
        // The view gets no provider as a property, so the shared one must be set before the QML is
        // loaded.
        MaintenanceProvider::setShared(&maintenance);
        // Locals are destroyed in reverse order: first the view, then this guard, then the
        // provider. The shared pointer is thus cleared while the provider still exists, also when
        // a failed check returns early.
        const auto unshare = qScopeGuard([] { MaintenanceProvider::setShared(nullptr); });
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("core/widgets/MaintenanceBar.qml"), &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(600, 500);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *bar = view->rootObject();
        QVERIFY(!bar->isVisible());
        // Hidden is not enough: with any height left the bar would push the page down while there
        // is no maintenance.
        QCOMPARE(bar->implicitHeight(), 0.0);

        maintenance.report(true, QStringLiteral("Back at noon"));
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(bar->implicitHeight() > 0);
        QCOMPARE(bar->implicitHeight(), qreal(qRound(bar->implicitHeight()))); // whole pixels
        QCOMPARE(findItem(bar, QStringLiteral("maintenanceBarText"))->property("text").toString(),
                 QStringLiteral("Server maintenance in progress. Tap for details."));

        // Set to the window's width so that the click lands in the middle of the bar.
        bar->setWidth(600);
        clickCentre(*view, bar);
        // Looked up as a plain QObject, since the notice is driven through its `opened`, `visible`
        // and `message` properties and its `close` method.
        QObject *notice = bar->findChild<QObject *>(QStringLiteral("maintenanceNotice"));
        QVERIFY(notice);
        QTRY_VERIFY(notice->property("opened").toBool());
        QCOMPARE(notice->property("message").toString(), QStringLiteral("Back at noon"));
        maintenance.report(true, QStringLiteral("Back at two"));
        QCOMPARE(notice->property("message").toString(), QStringLiteral("Back at noon"));
        QMetaObject::invokeMethod(notice, "close");
        // The next tap must wait until the notice is fully gone, or it could land on the closing
        // popup instead of the bar.
        QTRY_VERIFY(!notice->property("visible").toBool());
        clickCentre(*view, bar);
        QTRY_VERIFY(notice->property("opened").toBool());
        QCOMPARE(notice->property("message").toString(), QStringLiteral("Back at two"));
        QMetaObject::invokeMethod(notice, "close");

        // A blank custom text reads as the standard notice.
        maintenance.report(true, QStringLiteral("  "));
        QTRY_VERIFY(!notice->property("visible").toBool());
        clickCentre(*view, bar);
        QTRY_VERIFY(notice->property("opened").toBool());
        // Compared with the provider's own text, so the wording may change freely. The check after
        // it is needed too, because two blank texts would also be equal.
        QCOMPARE(notice->property("message").toString(), maintenance.message());
        QVERIFY(!maintenance.message().trimmed().isEmpty());
    }

    // "Update Now": a spinner and no button while the action runs, once; the flag clears when it ends, also when it
    // fails (reported), so the button comes back.
    void updateNow_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("reported");
        QTest::newRow("the action completes") << true << 0;
        QTest::newRow("the action fails") << false << 1;
    }

    // Follows one action from click to end. The gate holds it open, so the running state can be
    // checked at leisure, and completing it with `succeeds` picks the ending. Both rows must bring
    // the button back; only the failing one adds a report.
    void updateNow()
    {
        QFETCH(bool, succeeds);
        GatedUpdateService updates;
        UpdateProvider gate(updates);
        UpdateProvider::setShared(&gate);
        // Declared after the provider and before the view, so it runs between their destructions
        // and the shared pointer never outlives the provider.
        const auto unshare = qScopeGuard([] { UpdateProvider::setShared(nullptr); });
        ReportedErrors reported;
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("core/widgets/UpdateRequiredScreen.qml"), &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(400, 800);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *screen = view->rootObject();
        QQuickItem *button = findItem(screen, QStringLiteral("updateRequiredUpdate"));
        QQuickItem *spinner = findItem(screen, QStringLiteral("updateRequiredSpinner"));
        QVERIFY(button && spinner);
        QVERIFY(!spinner->isVisible());

        clickCentre(*view, button);
        QTRY_COMPARE(updates.runs, 1);
        QVERIFY(spinner->isVisible());
        QVERIFY(!button->isEnabled());
        // Clicks the same spot while the action is waiting. The short wait after it gives a
        // wrongly started second action time to show up in `runs`.
        clickCentre(*view, button);
        QTest::qWait(20);
        QCOMPARE(updates.runs, 1);

        updates.release.complete(succeeds);
        QTRY_VERIFY(button->isEnabled());
        QVERIFY(!spinner->isVisible());
        // Compares with the "reported" column: 0 when the action completes, 1 when it throws.
        QTEST(reported.count(), "reported");
        if (!succeeds)
            QVERIFY(reported.errors.first().contains(QStringLiteral("store not reachable")));
    }

    // The shipped action completes at once, without any effect; "Exit App" is the app's one close request.
    void theShippedActionAndExit()
    {
        // The base class itself, not the gated fake, so this covers the action as it ships. The
        // state object is driven directly, without a screen.
        UpdateService updates;
        UpdateRequiredState state(&updates);
        state.update();
        QTRY_VERIFY(!state.updating());

        // Created before the screen is loaded, so it is in place to count the close request when
        // the button asks for it.
        FakeAppExit exit;
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("core/widgets/UpdateRequiredScreen.qml"), &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        QQuickItem *exitButton = findItem(view->rootObject(), QStringLiteral("updateRequiredExit"));
        QVERIFY(exitButton);
        // The view is never shown here, so there is no exposed window to click in; the button's
        // signal is raised directly instead.
        QMetaObject::invokeMethod(exitButton, "clicked");
        QCOMPARE(exit.requests, 1);
    }
};

QTEST_MAIN(TestServerStates)
#include "test_server_states.moc"
