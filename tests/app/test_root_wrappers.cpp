/*
 * Checks the layers wrapped around the routed pages: a gate that replaces all of them when an
 * update is required, and an area that ends text editing on a tap. The gate test loads the real
 * root view, changes the answer of a fake update service, runs the check again and watches pages
 * disappear and return. The tap test writes a small page to a temporary file and sends it mouse or
 * touch events at fixed points, then reads the focus and two counters.
 */
#include "app/router/app_router.h"
#include "await_task.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/providers/update_provider.h"
#include "core/services/update_service.h"
#include "fixtures.h"
#include "platform_fakes.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "root_rig.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The test sets the answer and then runs the provider's check; changing the field alone does not
// move the gate.
class SwitchableUpdateService final : public UpdateService {
public:
    // Finishes without waiting for anything and returns the answer as it stands at the time of the
    // call.
    QCoro::Task<UpdateStatus> checkUpdateStatus() override { co_return answer; }
    // Starts as up to date, so the gate is open and the normal pages load first.
    UpdateStatus answer = UpdateStatus::UpToDate;
};

// Follows the visual parents upwards. An item counts as inside itself, and a null item or a null
// ancestor gives false, so a wrapper that was not found fails the check.
bool isInside(QQuickItem *item, QQuickItem *ancestor)
{
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        if (up == ancestor)
            return true;
    }
    return false;
}

// A page with a field that holds the focus, a second field, a button and a background that
// counts the taps it gets.
const char *const kTapPage =
    "import QtQuick\n"
    "import Tillora\n"
    "TapClearsFocus {\n"
    "    width: 400; height: 400\n"
    "    property int pageTaps: 0\n"
    "    property int buttonTaps: 0\n"
    "    MouseArea { anchors.fill: parent; onClicked: parent.pageTaps++ }\n"
    "    TextInput { objectName: \"field\"; x: 10; y: 10; width: 200; height: 30; focus: true }\n"
    "    TextInput { objectName: \"otherField\"; x: 10; y: 60; width: 200; height: 30 }\n"
    "    MouseArea { objectName: \"button\"; x: 10; y: 300; width: 100; height: 40; onClicked: parent.buttonTaps++ }\n"
    "}\n";

} // namespace

class TestRootWrappers : public QObject {
    Q_OBJECT

private slots:
    void updateRequiredReplacesEveryPageUntilTheGateOpens()
    {
        SwitchableUpdateService updates;
        SharedRootHolders holders(updates);
        AppRouter &router = holders.router;
        UpdateProvider &gate = holders.gate;
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("app/TilloraApp.qml"), &errors);
        QVERIFY2(view, qPrintable(errors.join(QLatin1Char('\n'))));
        QQuickItem *root = view->rootObject();
        QTRY_VERIFY(findItem(root, QStringLiteral("onboardingScreen")));
        // The routed pages sit inside every wrapper.
        QVERIFY(isInside(findItem(root, QStringLiteral("rootHost")), findItem(root, QStringLiteral("tapClearsFocus"))));
        // Together with the check above this fixes the nesting: shopSplash holds tapClearsFocus,
        // which holds rootHost.
        QVERIFY(isInside(findItem(root, QStringLiteral("tapClearsFocus")), findItem(root, QStringLiteral("shopSplash"))));

        updates.answer = UpdateStatus::UpdateRequired;
        awaitTask(gate.checkForUpdate());
        // The pages must be gone from the item tree, not just covered, so nothing of them can be
        // reached behind the update page.
        QTRY_VERIFY(!findItem(root, QStringLiteral("rootHost")));
        QVERIFY(findItem(root, QStringLiteral("updateRequiredPage")));
        {
            // Lives only in this block, around the one click that asks to exit.
            FakeAppExit exit;
            QQuickItem *exitButton = findItem(root, QStringLiteral("updateRequiredExit"));
            QVERIFY(exitButton);
            // Raises the signal by name because the button is known only as a plain item; this
            // tests its handler without needing a position on screen.
            QMetaObject::invokeMethod(exitButton, "clicked");
            QCOMPARE(exit.requests, 1);
        }
        // Navigation goes on underneath without bringing a page back.
        router.go(QStringLiteral("/login"));
        QVERIFY(!findItem(root, QStringLiteral("loginScreen")));

        updates.answer = UpdateStatus::UpToDate;
        awaitTask(gate.checkForUpdate());
        QTRY_VERIFY(!findItem(root, QStringLiteral("updateRequiredPage")));
        QVERIFY(findItem(root, QStringLiteral("rootHost")));
        // The move to /login made while the gate was shut is kept, so the reopened app shows that
        // page and not the one from before.
        QCOMPARE(router.currentLocation(), QStringLiteral("/login"));
        QTRY_VERIFY(findItem(root, QStringLiteral("loginScreen")));
    }

    void aTapEndsEditingAndStillReachesThePage_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("release");
        QTest::addColumn<Qt::MouseButton>("button");
        // Object name of the item that should hold the focus afterwards; empty means that no field
        // holds it.
        QTest::addColumn<QString>("focusedAfter");
        QTest::addColumn<int>("pageTaps");
        QTest::addColumn<int>("buttonTaps");

        // The point (300, 200) lies outside both fields, which end at x 210, and above the button,
        // which starts at y 300, so only the background can take it.
        QTest::newRow("empty space") << QPoint(300, 200) << QPoint(300, 200) << Qt::LeftButton << "" << 1 << 0;
        // The button covers x 10 to 110 and y 300 to 340. It takes the click itself, so its
        // counter rises and the background's stays at 0.
        QTest::newRow("a button") << QPoint(50, 320) << QPoint(50, 320) << Qt::LeftButton << "" << 0 << 1;
        QTest::newRow("the focused field") << QPoint(20, 20) << QPoint(20, 20) << Qt::LeftButton << "field" << 0 << 0;
        QTest::newRow("another field takes the focus")
            << QPoint(20, 70) << QPoint(20, 70) << Qt::LeftButton << "otherField" << 0 << 0;
        // Whether the background counts a drag as a click is its own business (-1: not checked).
        QTest::newRow("a drag is no tap")
            << QPoint(300, 150) << QPoint(300, 260) << Qt::LeftButton << "field" << -1 << 0;
        // Qt::NoButton: a finger.
        QTest::newRow("a touch on empty space") << QPoint(300, 200) << QPoint(300, 200) << Qt::NoButton << "" << 1 << 0;
        // A MouseArea accepts only the left button unless told otherwise, so the background counts
        // nothing, and the focus must stay too.
        QTest::newRow("secondary button")
            << QPoint(300, 200) << QPoint(300, 200) << Qt::RightButton << "field" << 0 << 0;
    }

    void aTapEndsEditingAndStillReachesThePage()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, release);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QString, focusedAfter);
        QFETCH(int, pageTaps);
        QFETCH(int, buttonTaps);

        TempDataDir dir;
        QFile file(dir.file(QStringLiteral("TapPage.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kTapPage) > 0);
        // Closed before loading, so the whole text is on disk when the engine reads it.
        file.close();
        QQuickView view;
        // Must come before the source is set, because the page's import of Tillora is resolved
        // while it loads.
        view.engine()->addImportPath(qmlImportDir());
        view.setSource(QUrl::fromLocalFile(file.fileName()));
        auto *page = view.rootObject();
        // The error list is tested for emptiness first, since taking the first element of an empty
        // list is not allowed.
        QVERIFY2(page, qPrintable(view.errors().isEmpty() ? QString() : view.errors().constFirst().toString()));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QQuickItem *field = findItem(page, QStringLiteral("field"));
        // Each row starts with the first field focused, so "field" as the result means that the
        // focus was kept.
        QTRY_VERIFY(field->hasActiveFocus());

        if (button == Qt::NoButton) {
            // Static, so the touch device is registered once and shared by the rows.
            static QPointingDevice *const finger = QTest::createTouchDevice();
            // The event is sent when the temporary object is destroyed at the end of the
            // statement, so press and release arrive as two separate events.
            QTest::touchEvent(&view, finger).press(0, press);
            QTest::touchEvent(&view, finger).release(0, release);
        } else {
            QTest::mousePress(&view, button, Qt::NoModifier, press);
            if (release != press) {
                // Moves in four equal parts so that the page sees a real drag. From y 150 to 260
                // the second step is at 205 and the last one exactly on the release point.
                for (int step = 1; step <= 4; ++step)
                    QTest::mouseMove(&view, press + (release - press) * step / 4);
            }
            QTest::mouseRelease(&view, button, Qt::NoModifier, release);
        }

        QQuickItem *focused = view.activeFocusItem();
        // When no field is being edited, the focus may rest on the window's content item or on the
        // page itself; both count as no focus and give an empty name.
        QCOMPARE(focused && focused != view.contentItem() && focused != page ? focused->objectName() : QString(),
                 focusedAfter);
        if (pageTaps >= 0)
            QCOMPARE(page->property("pageTaps").toInt(), pageTaps);
        QCOMPARE(page->property("buttonTaps").toInt(), buttonTaps);
    }
};

QTEST_MAIN(TestRootWrappers)
#include "test_root_wrappers.moc"
