#include "platform/completer.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <cstdio>

using namespace tillora;

namespace {

QCoro::Task<void> waitFor(Completer<int> completer, std::optional<int> &into)
{
    const int value = co_await completer;
    into = value;
}

// Child process: the application is destroyed while a wake-up is still queued, and the woken
// waiter posts an event (as a reply's deleteLater() does).
QCoro::Task<void> wakeAndPost(Completer<int> completer, QObject *target)
{
    co_await completer;
    std::puts("woken");
    QCoreApplication::postEvent(target, new QEvent(QEvent::User));
}

int exitWithQueuedWakeUp(int argc, char **argv)
{
    Completer<int> completer;
    std::optional<QCoro::Task<void>> task;
    QObject target; // outlives the application; what is posted to it is dropped with it
    {
        QGuiApplication app(argc, argv);
        task.emplace(wakeAndPost(completer, &target));
        completer.complete(1);
    }
    std::puts("exited");
    std::fflush(stdout);
    return 0;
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

    void anExitWithAQueuedWakeUpEnds()
    {
        // The waiter is woken while the application goes away; what it posts then must not
        // deadlock the exit (it did when the wake-up ran under Qt's post-event lock).
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--exit-with-queued-wake-up")});
        QVERIFY(child.waitForStarted());
        const bool ended = child.waitForFinished(20000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(ended, "the child hung at exit");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        const QByteArray out = child.readAllStandardOutput();
        QVERIFY2(out.contains("woken\n") && out.contains("exited\n"), out.constData());
        QVERIFY2(out.indexOf("woken") < out.indexOf("exited"), out.constData());
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--exit-with-queued-wake-up") == 0)
        return exitWithQueuedWakeUp(argc, argv);
    QCoreApplication app(argc, argv);
    TestCompleter test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_completer.moc"
