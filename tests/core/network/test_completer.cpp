#include "core/network/completer.h"

#include <QCoroTask>
#include <QTest>

using namespace tillora;

namespace {

QCoro::Task<void> waitFor(Completer<int> completer, std::optional<int> &into)
{
    const int value = co_await completer;
    into = value;
}

} // namespace

class TestCompleter : public QObject {
    Q_OBJECT

private slots:
    void wakesEveryWaiterFromTheEventLoop()
    {
        Completer<int> completer;
        std::optional<int> first;
        std::optional<int> second;
        QCoro::Task<void> a = waitFor(completer, first);
        QCoro::Task<void> b = waitFor(completer, second);
        QVERIFY(completer.complete(7));
        // Not inside complete(): the completing code finishes its own step first.
        QVERIFY(!first && !second);
        QVERIFY(!completer.complete(8));
        QTRY_VERIFY(first && second);
        QCOMPARE(*first, 7);
        QCOMPARE(*second, 7);

        // Awaiting a completed one answers at once.
        std::optional<int> late;
        QCoro::Task<void> c = waitFor(completer, late);
        QCOMPARE(late, std::optional<int>(7));
    }

    void aDroppedWakeUpStillWakesTheWaiter()
    {
        // When the application goes away with the wake-up still queued, the waiter must not be
        // left suspended forever (its frame and everything it holds would never be freed).
        Completer<int> completer;
        std::optional<int> got;
        QCoro::Task<void> task = waitFor(completer, got);
        completer.complete(3);
        QVERIFY(!got);
        QCoreApplication::removePostedEvents(QCoreApplication::instance());
        QCOMPARE(got, std::optional<int>(3));
    }
};

QTEST_GUILESS_MAIN(TestCompleter)
#include "test_completer.moc"
