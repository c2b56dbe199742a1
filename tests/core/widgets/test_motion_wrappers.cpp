// BounceTap and FadeInUp: the motions, and that reduced motion leaves them still.
#include "core/theme/app_motion.h"
#include "fixtures.h"
#include "platform/motion_settings.h"

#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Shows small QML pages in a real window, sends them mouse events and reads back scale, opacity
// and tap counts. Page writes the source to a temporary file, loads it and finds the items.
// ReducedMotion switches the process-wide AppMotion for as long as it lives, and the tests create
// it before the page so that the items start under it. The page below keeps the smallest scale it
// has seen, since a shrink can be over before a test looks at the live value.
const char *const kPage =
    "import QtQuick\n"
    "import Tillora\n"
    "Item {\n"
    "    width: 400; height: 400\n"
    "    property int taps: 0\n"
    "    property real smallest: 1\n"
    "    property alias bounceEnabled: bounce.enabled\n"
    "    BounceTap {\n"
    "        id: bounce; objectName: 'bounce'; x: 100; y: 100; pressedScale: 0.9\n"
    "        onTapped: parent.taps++\n"
    "        onScaleChanged: parent.smallest = Math.min(parent.smallest, scale)\n"
    "        Rectangle { width: 100; height: 100; color: 'transparent' }\n"
    "    }\n"
    "}\n";

struct Page {
    // Declared before the view, so it is destroyed after it: the page's directory object outlives
    // the view that loaded from it.
    TempDataDir dir;
    QQuickView view;
    QQuickItem *root = nullptr;
    QQuickItem *bounce = nullptr;

    // Gives false when the file cannot be written, the QML yields no root item or the window is
    // not exposed in time. The bounce pointer is of use only with kPage; the FadeInUp pages have
    // no item of that name.
    bool load(const char *source)
    {
        QFile file(dir.file(QStringLiteral("Page.qml")));
        if (!file.open(QIODevice::WriteOnly) || file.write(source) <= 0)
            return false;
        // Closing flushes the buffered text; the engine would otherwise read an empty or partial
        // file.
        file.close();
        // Has to come before setSource(), which resolves "import Tillora" while loading.
        view.engine()->addImportPath(qmlImportDir());
        view.setSource(QUrl::fromLocalFile(file.fileName()));
        root = view.rootObject();
        if (!root)
            return false;
        bounce = findItem(root, QStringLiteral("bounce"));
        view.show();
        return QTest::qWaitForWindowExposed(&view);
    }
};

// Reduced motion for the test's lifetime.
struct ReducedMotion {
    MotionSettings settings;
    ReducedMotion()
    {
        settings.setReducedMotion(true);
        AppMotion::instance().attach(&settings);
    }
    // The destructor body runs before the settings member is destroyed, so AppMotion lets go of
    // the pointer while it is still valid.
    ~ReducedMotion() { AppMotion::instance().attach(nullptr); }
};

} // namespace

class TestMotionWrappers : public QObject {
    Q_OBJECT

private slots:
    // A tap released at once still shrinks all the way before springing back.
    void aQuickTapShrinksFullyThenSpringsBack()
    {
        Page page;
        QVERIFY(page.load(kPage));
        QTest::mouseClick(&page.view, Qt::LeftButton, {}, QPoint(150, 150));
        QCOMPARE(page.root->property("taps").toInt(), 1);
        // Press and release have both happened by now, so the shrink is polled through the
        // recorded minimum. The target is 0.9, and 0.901 leaves room for rounding.
        QTRY_VERIFY(page.root->property("smallest").toReal() < 0.901);
        QTRY_VERIFY(qAbs(page.bounce->scale() - 1.0) < 0.001);
    }

    void movingOffCancelsTheTap()
    {
        Page page;
        QVERIFY(page.load(kPage));
        QTest::mousePress(&page.view, Qt::LeftButton, {}, QPoint(150, 150));
        // The item covers 100 to 200 on both axes: this move stays inside it, the next one to 350
        // leaves it.
        QTest::mouseMove(&page.view, QPoint(160, 160));
        QTest::mouseMove(&page.view, QPoint(350, 350));
        QTest::mouseRelease(&page.view, Qt::LeftButton, {}, QPoint(350, 350));
        // Time enough for the scale to return and for a wrongly reported tap to show up.
        QTest::qWait(500);
        QVERIFY(qAbs(page.bounce->scale() - 1.0) < 0.001);
        QCOMPARE(page.root->property("taps").toInt(), 0);
    }

    void stillWhenDisabledOrUnderReducedMotion_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<int>("taps");
        QTest::newRow("disabled") << false << false << 0;
        // Reduced motion only takes the movement away; the tap still counts. A disabled wrapper
        // takes no tap either.
        QTest::newRow("reduced motion") << true << true << 1;
    }
    void stillWhenDisabledOrUnderReducedMotion()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, reduced);
        QFETCH(int, taps);
        // Declared before the page, so the page is destroyed while the settings are still
        // attached.
        std::optional<ReducedMotion> motion;
        if (reduced)
            motion.emplace();
        Page page;
        QVERIFY(page.load(kPage));
        page.root->setProperty("bounceEnabled", enabled);
        QTest::mousePress(&page.view, Qt::LeftButton, {}, QPoint(150, 150));
        // Holds the button down long enough for a shrink to become visible if one had started.
        QTest::qWait(150);
        QCOMPARE(page.bounce->scale(), 1.0);
        QTest::mouseRelease(&page.view, Qt::LeftButton, {}, QPoint(150, 150));
        QCOMPARE(page.root->property("taps").toInt(), taps);
        // Covers the whole press and release, including a short dip that the scale check above
        // would miss.
        QCOMPARE(page.root->property("smallest").toReal(), 1.0);
    }

    void fadeInUpComesUpAfterItsDelay()
    {
        Page page;
        QVERIFY(page.load("import QtQuick\nimport Tillora\n"
                          "Item { width: 400; height: 400\n"
                          "  FadeInUp { objectName: 'fade'; delay: 100\n"
                          "    Rectangle { width: 100; height: 50 } } }\n"));
        QQuickItem *fade = findItem(page.root, QStringLiteral("fade"));
        QCOMPARE(fade->opacity(), 0.0);
        // The child's height of 50 is already taken up while the item is transparent, so the fade
        // does not shift what lies below it.
        QCOMPARE(fade->height(), 50.0);
        QTRY_COMPARE(fade->opacity(), 1.0);
    }

    void fadeInUpUnderReducedMotionIsThereAtOnce()
    {
        ReducedMotion motion;
        Page page;
        QVERIFY(page.load("import QtQuick\nimport Tillora\n"
                          "Item { width: 400; height: 400\n"
                          "  FadeInUp { objectName: 'fade'; delay: 300\n"
                          "    Rectangle { width: 100; height: 50 } } }\n"));
        // Compared once without polling: the 300 ms delay in the page must not apply here.
        QCOMPARE(findItem(page.root, QStringLiteral("fade"))->opacity(), 1.0);
    }

    void fadeInUpRemovedBeforeItsDelayNeverStarts()
    {
        QStringList warnings;
        Page page;
        // Connected before the page loads, so warnings raised during loading are collected too.
        QObject::connect(page.view.engine(), &QQmlEngine::warnings, page.view.engine(),
                         [&](const QList<QQmlError> &list) {
                             for (const QQmlError &w : list)
                                 warnings.append(w.toString());
                         });
        QVERIFY(page.load("import QtQuick\nimport Tillora\n"
                          "Item { width: 400; height: 400\n"
                          "  property alias shown: loader.active\n"
                          "  Loader { id: loader; sourceComponent: FadeInUp { delay: 50\n"
                          "    Rectangle { width: 100; height: 50 } } } }\n"));
        // Deactivating the Loader removes the FadeInUp with its 50 ms delay possibly still
        // pending. The 150 ms wait outlasts that delay, so a start on a removed item would show up
        // as a QML warning.
        page.root->setProperty("shown", false);
        QTest::qWait(150);
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }
};

QTEST_MAIN(TestMotionWrappers)
#include "test_motion_wrappers.moc"
