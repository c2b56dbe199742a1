// A store screen's shared part: a store switch is acted on once per new store, after the frame and
// only while the view is shown, and disposal releases what the screen owns once.
#include "core/widgets/store_screen_state.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;

namespace {

// Counts the calls that the base class makes to its two hooks, so the tests can tell how often and
// in what state they run.
class CountingScreen : public StoreScreenState {
public:
    CountingScreen() : StoreScreenState(nullptr) {}
    // Disposes here and not in the base destructor, where a virtual call would no longer reach
    // this class's release().
    ~CountingScreen() override { dispose(); }

    int switches = 0;
    int releases = 0;
    bool shownAtSwitch = false;

    QCoro::Task<void> refresh() override { co_return; }

protected:
    void storeSwitched() override
    {
        ++switches;
        // Records whether the view was shown at the moment of the call, not when the test looks.
        shownAtSwitch = shown();
    }
    void release() override { ++releases; }
};

} // namespace

class TestStoreScreenState : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a view, the generations reported to the screen in order, and the number of
    // switches expected once the frame has passed.
    void aSwitchRunsOncePerNewStoreWhileShown_data()
    {
        // view: "item", "hidden item", "object" (a screen driven from C++) or "none".
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("disposed");
        QTest::addColumn<QList<int>>("generations");
        QTest::addColumn<int>("switches");
        QTest::newRow("shown, one new store seen twice") << "item" << false << QList<int>{3, 3} << 1;
        // Both generations arrive before the frame, yet each new one gets its own switch: 3 then 4
        // makes 2, while 3 then 3 makes 1.
        QTest::newRow("shown, two new stores") << "item" << false << QList<int>{3, 4} << 2;
        // 0 reported first counts as nothing new, whereas 3 reported first in the other rows is a
        // switch.
        QTest::newRow("the first generation read is no switch") << "item" << false << QList<int>{0} << 0;
        QTest::newRow("a view that is no item counts as shown") << "object" << false << QList<int>{3} << 1;
        QTest::newRow("hidden view") << "hidden item" << false << QList<int>{3} << 0;
        QTest::newRow("no view yet") << "none" << false << QList<int>{3} << 0;
        QTest::newRow("disposed") << "item" << true << QList<int>{3} << 0;
    }
    void aSwitchRunsOncePerNewStoreWhileShown()
    {
        QFETCH(QString, view);
        QFETCH(bool, disposed);
        QFETCH(QList<int>, generations);
        QFETCH(int, switches);
        CountingScreen screen;
        QQuickItem item;
        item.setVisible(view != QLatin1String("hidden item"));
        QObject object;
        if (view == QLatin1String("object"))
            screen.setView(&object);
        else if (view != QLatin1String("none"))
            screen.setView(&item);
        if (disposed)
            screen.dispose();
        for (int generation : generations)
            screen.storeGenerationSeen(generation);
        // Never inside the call: the switch waits for the frame.
        QCOMPARE(screen.switches, 0);
        QTRY_COMPARE(screen.switches, switches);
        // A row that expects 0 passes the line above at once. The wait gives a late or repeated
        // switch time to show itself before the count is compared again.
        QTest::qWait(20);
        QCOMPARE(screen.switches, switches);
        if (switches)
            QVERIFY(screen.shownAtSwitch);
        // Lets go of the view before the locals are destroyed; item and object are declared after
        // the screen and so go first.
        screen.setView(nullptr);
    }

    void aViewThatGoesOrHidesStopsAPendingSwitch_data()
    {
        QTest::addColumn<bool>("deleteView");
        QTest::newRow("hidden before the frame") << false;
        QTest::newRow("deleted before the frame") << true;
    }
    // The view is shown when the generation arrives, so a switch is pending; it must be dropped
    // when the view has changed by the time it would run.
    void aViewThatGoesOrHidesStopsAPendingSwitch()
    {
        QFETCH(bool, deleteView);
        CountingScreen screen;
        auto view = std::make_unique<QQuickItem>();
        QSignalSpy viewChanged(&screen, &StoreScreenState::viewChanged);
        screen.setView(view.get());
        // Setting the same view again is no change and gives no second signal.
        screen.setView(view.get());
        QCOMPARE(viewChanged.size(), 1);
        screen.storeGenerationSeen(7);
        if (deleteView)
            view.reset();
        else
            view->setVisible(false);
        // Nothing is expected to happen, so there is no condition to wait for, just time for a
        // wrong switch to run.
        QTest::qWait(20);
        QCOMPARE(screen.switches, 0);
    }

    void disposeReleasesOnce()
    {
        CountingScreen screen;
        screen.dispose();
        screen.dispose();
        // The destructor will dispose a third time, after this count is taken.
        QCOMPARE(screen.releases, 1);
    }
};

QTEST_MAIN(TestStoreScreenState)
#include "test_store_screen_state.moc"
