/*
 * Checks that scroll offsets are remembered by location and put back when a page is reopened for
 * restoring. Some tests call the static store of ScrollMemory directly; the others open real QML
 * pages in a window, scroll them by setting contentY, and look at the store or at a second page.
 * The store outlives the pages, which is how an offset saved by one page reaches the next, and why
 * it is emptied before each test. A manual clock drives the time limit of a restore.
 */
#include "core/router/scroll_memory.h"
#include "fixtures.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// A page of `rows` rows of 50 px in a 400 x 300 window, inside a ScrollMemory.
const QByteArray kListPage = R"qml(
import QtQuick
import Tillora
Item {
    width: 400; height: 300
    property int rows: 0
    property alias memory: memory
    property alias list: list
    ScrollMemory {
        id: memory
        anchors.fill: parent
        location: "/products"
        restore: initialRestore
        ListView {
            id: list
            anchors.fill: parent
            model: rows
            delegate: Rectangle { width: 400; height: 50; color: index % 2 ? "white" : "#eee" }
        }
    }
}
)qml";

// An outer page scroller holding a list with its own scrolling.
const QByteArray kNestedPage = R"qml(
import QtQuick
import Tillora
Item {
    width: 400; height: 300
    property alias outer: outer
    property alias inner: inner
    ScrollMemory {
        anchors.fill: parent
        location: "/home"
        Item {
            anchors.fill: parent
            Flickable {
                id: outer
                anchors.fill: parent
                contentHeight: 2000
                ListView {
                    id: inner
                    width: 400; height: 200
                    model: 100
                    delegate: Rectangle { width: 400; height: 50 }
                }
            }
        }
    }
}
)qml";

// Members are destroyed in reverse order, so the root item goes first, while the view and the
// engine it was created with still exist.
struct Page {
    std::unique_ptr<QQuickView> view = std::make_unique<QQuickView>();
    std::unique_ptr<QQuickItem> root;

    // The name must be one of the aliases on the page's root item; contentY uses the result
    // without a null check.
    QObject *child(const char *name) const { return root->property(name).value<QObject *>(); }
    qreal contentY(const char *name) const { return child(name)->property("contentY").toReal(); }
};

// Returns null when the QML does not compile or the window is not exposed, so callers verify the
// page before using it.
std::unique_ptr<Page> openPage(const QByteArray &qml, bool restore = false, int rows = 0)
{
    auto page = std::make_unique<Page>();
    page->view->engine()->addImportPath(qmlImportDir());
    page->view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(page->view->engine());
    // replace() edits in place, hence the copy of the shared constant. The word initialRestore
    // becomes a literal true or false, so the value is fixed before the page is created; a page
    // without that word is left as it is.
    component.setData(QByteArray(qml).replace("initialRestore", restore ? "true" : "false"), QUrl());
    // Creation is split in two: beginCreate builds the objects, completeCreate evaluates the
    // bindings and completes the components. Setting rows in between means the list sees its real
    // row count from the start, not 0 first.
    auto *object = component.beginCreate(page->view->engine()->rootContext());
    if (!object) {
        qWarning() << component.errorString();
        return nullptr;
    }
    object->setProperty("rows", rows);
    component.completeCreate();
    page->root.reset(qobject_cast<QQuickItem *>(object));
    // This only places the item in the window's scene; ownership stays with page->root.
    page->root->setParentItem(page->view->contentItem());
    page->view->resize(400, 300);
    page->view->show();
    if (!QTest::qWaitForWindowExposed(page->view.get()))
        return nullptr;
    return page;
}

// With 100 rows the content is 5000 px high in a 300 px window, so offsets up to 4700 can be
// reached. The page is gone when this returns; only the saved offset remains.
void saveByScrolling(qreal offset)
{
    auto page = openPage(kListPage, false, 100);
    QVERIFY(page);
    page->child("list")->setProperty("contentY", offset);
}

} // namespace

class TestScrollMemory : public QObject {
    Q_OBJECT

private slots:
    // Several tests save under "/products", so an offset left by one would change the start of
    // another.
    void init() { ScrollMemory::forgetAll(); }

    void offsetsKeepTheFortyLatestSaves()
    {
        // 41 saves, /page/0 to /page/40, are one more than the store holds, so the oldest,
        // /page/0, drops out.
        for (int i = 0; i < 41; ++i)
            ScrollMemory::saveOffset(QStringLiteral("/page/%1").arg(i), i);
        QCOMPARE(ScrollMemory::savedLocations().size(), 40);
        QCOMPARE(ScrollMemory::savedOffset(QStringLiteral("/page/0")), std::nullopt);
        QCOMPARE(ScrollMemory::savedLocations().first(), QStringLiteral("/page/1"));

        // Reading does not count as use; saving again does.
        QCOMPARE(ScrollMemory::savedOffset(QStringLiteral("/page/1")), 1.0);
        // The store holds 1 to 40, so this save pushes out 1, even though it was read just before.
        ScrollMemory::saveOffset(QStringLiteral("/page/42"), 42);
        QCOMPARE(ScrollMemory::savedOffset(QStringLiteral("/page/1")), std::nullopt);
        // Saving 2 again moves it from oldest to latest, so the next save pushes out 3 instead.
        ScrollMemory::saveOffset(QStringLiteral("/page/2"), 20);
        ScrollMemory::saveOffset(QStringLiteral("/page/43"), 43);
        QCOMPARE(ScrollMemory::savedOffset(QStringLiteral("/page/2")), 20.0);
        QCOMPARE(ScrollMemory::savedOffset(QStringLiteral("/page/3")), std::nullopt);
    }

    void offsetsAreKeptByNormalisedLocation()
    {
        // A negative offset reads back as 0. The raw space and %20 are two spellings of one
        // location, so the later save replaces this one and a single entry remains.
        ScrollMemory::saveOffset(QStringLiteral("/customers?q=a b"), -12);
        QCOMPARE(ScrollMemory::savedOffset(QStringLiteral("/customers?q=a%20b")), 0.0);
        ScrollMemory::saveOffset(QStringLiteral("/customers?q=a%20b"), 300);
        QCOMPARE(ScrollMemory::savedLocations(), QStringList{QStringLiteral("/customers?q=a%20b")});
        QCOMPARE(ScrollMemory::savedOffset(QStringLiteral("/customers")), std::nullopt);
    }

    void scrollingSavesTheOffset()
    {
        ManualClock clock;
        saveByScrolling(1000);
        QCOMPARE(ScrollMemory::savedOffset(QStringLiteral("/products")), 1000.0);
    }

    void aBackArrivalRestoresOnceTheRowsArrive()
    {
        ManualClock clock;
        saveByScrolling(1000);
        auto page = openPage(kListPage, true, 0);
        QVERIFY(page);
        // Without rows there is nowhere to scroll to, so the restore has to stay pending.
        QVERIFY(page->child("memory")->property("restoring").toBool());
        // The rows come in a while later, still within the three seconds.
        QTest::qWait(100);
        // Only the manual clock moves by 2500 ms; the wait before it really runs the event loop.
        clock.advance(2500);
        page->root->setProperty("rows", 100);
        QTRY_COMPARE(page->contentY("list"), 1000.0);
        QTRY_VERIFY(!page->child("memory")->property("restoring").toBool());
        // The empty page sat at offset 0 while it waited, and that 0 must not have replaced the
        // saved 1000.
        QCOMPARE(ScrollMemory::savedOffset(QStringLiteral("/products")), 1000.0);
    }

    void withoutRestoreThePageStartsAtTheTop()
    {
        ManualClock clock;
        saveByScrolling(1000);
        auto page = openPage(kListPage, false, 100);
        QVERIFY(page);
        QVERIFY(!page->child("memory")->property("restoring").toBool());
        // Gives an unwanted late restore time to show itself before the position is checked.
        QTest::qWait(50);
        QCOMPARE(page->contentY("list"), 0.0);
    }

    void theRestoreGivesUpAfterThreeSeconds()
    {
        ManualClock clock;
        saveByScrolling(1000);
        auto page = openPage(kListPage, true, 0);
        QVERIFY(page);
        // One millisecond past the limit. Rows that come in afterwards must leave the list at the
        // top.
        clock.advance(3001);
        QTRY_VERIFY(!page->child("memory")->property("restoring").toBool());
        page->root->setProperty("rows", 100);
        QTest::qWait(50);
        QCOMPARE(page->contentY("list"), 0.0);
    }

    void aDragCancelsThePendingRestore()
    {
        ManualClock clock;
        saveByScrolling(1000);
        // Ten rows make 500 px: enough to drag the list by 200 px, too little to reach 1000, so
        // the restore is still pending when the drag starts.
        auto page = openPage(kListPage, true, 10);
        QVERIFY(page);
        QVERIFY(page->child("memory")->property("restoring").toBool());
        QWindow *window = page->view.get();
        QPoint at(200, 250);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        // Ten steps of 10 px take the pointer from y 250 to 150, a movement long enough to count
        // as a drag and not as a click.
        for (int i = 0; i < 10; ++i) {
            at.ry() -= 10;
            QTest::mouseMove(window, at, 16);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, at, 16);
        QTRY_VERIFY(!page->child("memory")->property("restoring").toBool());
        page->root->setProperty("rows", 100);
        QTest::qWait(50);
        // The drag itself scrolls the list a little, so the test asks for well below 1000 and not
        // for exactly 0.
        QVERIFY(page->contentY("list") < 500);
    }

    void onlyTheOutermostVerticalScrollerCounts()
    {
        ManualClock clock;
        auto page = openPage(kNestedPage);
        QVERIFY(page);
        // The inner list scrolls for real, yet nothing may be saved for the page until the outer
        // scroller moves.
        page->child("inner")->setProperty("contentY", 500);
        QCOMPARE(ScrollMemory::savedOffset(QStringLiteral("/home")), std::nullopt);
        page->child("outer")->setProperty("contentY", 300);
        QCOMPARE(ScrollMemory::savedOffset(QStringLiteral("/home")), 300.0);
    }
};

// These tests show windows, so they need a GUI application and not just a core one.
QTEST_MAIN(TestScrollMemory)
#include "test_scroll_memory.moc"
