// A refresh the user asks for: past the response cache, one at a time, failures reported.
#include "await_task.h"
#include "core/network/api_cache_manager.h"
#include "core/widgets/refresh.h"
#include "fixtures.h"
#include "platform/completer.h"

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <stdexcept>

using namespace tillora;
using namespace tillora::testing;

namespace {

// A holder whose reload ends when the test says, and which can fail.
class FakeHolder final : public QObject, public Refreshable {
    Q_OBJECT
    Q_INTERFACES(tillora::Refreshable)
public:
    // A QCoro task runs eagerly, so the count and the cache check happen inside the call itself,
    // before the first wait. The body then parks on the gate: `true` ends the run normally,
    // `false` makes it throw to whoever awaits the task.
    QCoro::Task<void> refresh() override
    {
        ++runs;
        // Read before the wait, so it shows the cache as the reload finds it. The entry was stored
        // moments ago and is asked for with a full hour, so a missing value means the refresh made
        // it stale, not that it aged out.
        sawStale = !ApiCacheManager::instance().getEntry(QStringLiteral("k"), std::chrono::hours(1)).has_value();
        // The copy shares its state with `release`, so completing the member wakes this wait.
        // Holding it in the coroutine lets a test give `release` a new gate for the next run.
        Completer<bool> gate = release;
        const bool ok = co_await gate;
        if (!ok)
            throw std::runtime_error("reload failed");
    }

    int runs = 0;
    bool sawStale = false;
    // Good for one run: once completed it lets a later wait straight through, so a test that wants
    // a second run to block must assign a new one first.
    Completer<bool> release;
};

// Clears first, so nothing left by an earlier test can decide the outcome. The key must stay the
// one `FakeHolder::refresh()` looks up.
void storeFreshEntry()
{
    ApiCacheManager::instance().clear();
    ApiResponse answer;
    answer.statusCode = 200;
    answer.data = QJsonValue(QStringLiteral("cached"));
    ApiCacheManager::instance().putResponse(QStringLiteral("k"), answer, std::nullopt);
}

} // namespace

class TestRefresh : public QObject {
    Q_OBJECT

private slots:
    void everyCachedAnswerIsStaleBeforeTheReload()
    {
        storeFreshEntry();
        FakeHolder holder;
        // Completed ahead of the run, because nothing else could open the gate while `awaitTask`
        // waits.
        holder.release.complete(true);
        awaitTask(refreshFromServer(holder));
        QVERIFY(holder.sawStale);

        // Stored again because the first refresh left the entry stale; without this the second
        // check would pass whatever the callable overload did.
        storeFreshEntry();
        bool stale = false;
        // The coroutine reads its captures through the closure, a temporary that lives only to the
        // end of this statement, so the task has to be awaited within it.
        awaitTask(refreshFromServer([&]() -> QCoro::Task<void> {
            stale = !ApiCacheManager::instance().getEntry(QStringLiteral("k"), std::chrono::hours(1)).has_value();
            co_return;
        }));
        QVERIFY(stale);
    }

    void oneRunAtATimeAndAFailureClearsBusy_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("success") << true;
        QTest::newRow("failure") << false;
    }
    void oneRunAtATimeAndAFailureClearsBusy()
    {
        QFETCH(bool, succeeds);
        ReportedErrors reported;
        FakeHolder holder;
        RefreshRunner runner;
        runner.setTarget(&holder);
        runner.run();
        // The first run is still parked on the gate, so this call must be dropped, not queued:
        // `runs` is 1 here and still 1 after the first run ends.
        runner.run();
        QVERIFY(runner.busy());
        QCOMPARE(holder.runs, 1);
        holder.release.complete(succeeds);
        QTRY_VERIFY(!runner.busy());
        QCOMPARE(holder.runs, 1);
        QCOMPARE(reported.count(), succeeds ? 0 : 1);
        // And it can run again.
        holder.release = Completer<bool>();
        runner.run();
        QCOMPARE(holder.runs, 2);
        holder.release.complete(true); // not left waiting past the test
        QTRY_VERIFY(!runner.busy());
    }

    void aPageLeftDuringARefreshDropsTheResult()
    {
        ReportedErrors reported;
        FakeHolder holder;
        auto runner = std::make_unique<RefreshRunner>();
        runner->setTarget(&holder);
        runner->run();
        // Destroys the runner while its refresh is still waiting; the holder lives on, so the
        // reload itself can finish with nobody left to tell.
        runner.reset();
        holder.release.complete(true);
        // Gives the resumed coroutine some turns of the event loop, so a late report would be
        // counted below.
        QTest::qWait(10);
        QCOMPARE(reported.count(), 0);
    }

    void aTargetThatCannotRefreshIsIgnored()
    {
        QObject plain;
        RefreshRunner runner;
        // A bare QObject does not implement `Refreshable`, so `run()` has nothing to start and
        // must not leave `busy` set.
        runner.setTarget(&plain);
        runner.run();
        QVERIFY(!runner.busy());
    }

    void theButtonShowsFrom1024_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1023") << 1023 << false;
        QTest::newRow("1024") << 1024 << true;
    }
    void theButtonShowsFrom1024()
    {
        QFETCH(int, width);
        QFETCH(bool, shown);
        // Declared before the view, so it is destroyed after it and the QML target stays valid for
        // as long as the button exists.
        FakeHolder holder;
        QStringList errors;
        auto view = loadModuleView(QStringLiteral("core/widgets/RefreshIconButton.qml"), &errors,
                                   {{QStringLiteral("target"), QVariant::fromValue<QObject *>(&holder)}});
        QVERIFY2(view, qPrintable(errors.join('\n')));
        view->resize(width, 600);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QQuickItem *button = view->rootObject();
        QTRY_COMPARE(button->property("shown").toBool(), shown);
        QCOMPARE(button->isVisible(), shown);
        // A hidden button must also give up its width, or a layout would keep an empty gap for it.
        QCOMPARE(button->implicitWidth() > 0, shown);
        if (!shown)
            return;
        // Two quick presses run one refresh; the spinner shows while it runs.
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre);
        QTRY_VERIFY(button->property("busy").toBool());
        QCOMPARE(holder.runs, 1);
        QVERIFY(findItem(button, QStringLiteral("appRefreshSpinner"))->isVisible());
        // Ends the run the clicks started, so that no reload is left waiting when the holder goes
        // out of scope.
        holder.release.complete(true);
        QTRY_VERIFY(!button->property("busy").toBool());
    }
};

QTEST_MAIN(TestRefresh)
#include "test_refresh.moc"
