/*
 * Drives the network transport over loopback sockets against a FakePrinter that can take a job
 * whole, refuse it, reset, close or stop reading. send() connects, writes, keeps the connection
 * open for a settle delay and closes. The tests look at both ends: the bytes the printer got and
 * the PrintFailure the sender threw. A failure to connect is connectFailed, a later one
 * writeFailed. Tests about exact times pass ManualTimers, so limits of many seconds are crossed
 * with advance() while the sockets still run on the real event loop.
 */
#include "await_task.h"
#include "core/printing/network_printer_transport.h"
#include "core/printing/print_failure.h"
#include "fake_printer.h"
#include "manual_timers.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// A socket that never connects: a printer address that answers nothing.
class SilentSocket final : public QTcpSocket {
public:
    // Only the state changes: no signal follows and no network is touched, so nothing but the
    // transport's own timer can end the attempt. A subclass is needed because setSocketState is
    // protected.
    void connectToHost(const QString &, quint16, OpenMode, NetworkLayerProtocol) override
    {
        setSocketState(QAbstractSocket::ConnectingState);
    }
};

// Each byte depends only on its index, so job(n) starts with the same bytes for every size and a
// test can rebuild what should have arrived. The i / 251 term keeps the pattern from repeating
// every 256 bytes: byte 0 is 0 while byte 256 is 1792 + 1, cut to 1. A lost or swapped block
// therefore shows in a comparison.
QByteArray job(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

// Runs the task to its end and hands back the PrintFailure it threw, so that code and message can
// be compared afterwards. Exceptions of other types pass through to the test.
PrintFailure failureOf(QCoro::Task<void> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const PrintFailure &failure) {
        return failure;
    }
    // A task that succeeds also gives a failure, with a code the tests here do not expect, so
    // their comparison fails. A test that expects unknown would have to check the message as well.
    return PrintFailure(PrintFailureCode::unknown, QStringLiteral("no failure"));
}

} // namespace

class TestNetworkPrinterTransport : public QObject {
    Q_OBJECT

private slots:
    void deliversTheJobAndClosesAfterTheSettleDelay()
    {
        FakePrinter printer;
        QVERIFY(printer.listen());
        ManualTimers timers;
        NetworkPrinterTransport transport(QStringLiteral("127.0.0.1"), printer.port(), 6000ms, timers, {});
        const QByteArray bytes = job(300000);
        bool done = false;
        // The coroutine reaches its captures through the lambda object, so run has to stay alive
        // until the coroutine ends. Calling a temporary lambda would leave it with dangling
        // references.
        auto run = [&]() -> QCoro::Task<void> {
            QCoro::Task<void> sending = transport.send(bytes);
            co_await std::move(sending);
            done = true;
        };
        QCoro::Task<void> running = run();
        // The sockets need the real event loop, which QTRY_VERIFY keeps running while it polls.
        // The manual timers stand still meanwhile, so the settle delay can't pass by itself.
        QTRY_VERIFY(printer.connectionCount() == 1 && printer.jobs()[0].bytes.size() == bytes.size());
        // Everything arrived; the connection stays open until the settle delay passes.
        QTest::qWait(20);
        QVERIFY(!printer.jobs()[0].ended);
        QVERIFY(timers.activeIntervals().contains(NetworkPrinterTransport::kSettleDelay));
        // 149 ms is one short of the delay. The wait that follows gives a connection closed too
        // early the time to show up at the printer.
        timers.advance(149ms);
        QTest::qWait(20);
        QVERIFY(!printer.jobs()[0].ended);
        timers.advance(1ms);
        QTRY_VERIFY(printer.jobs()[0].ended);
        QTRY_VERIFY(done);
        QCOMPARE(printer.jobs()[0].bytes, bytes);
    }

    void anEmptyJobStillConnectsAndCloses()
    {
        FakePrinter printer;
        QVERIFY(printer.listen());
        NetworkPrinterTransport transport(QStringLiteral("127.0.0.1"), printer.port());
        awaitTask(transport.send(QByteArray()));
        // send() being done on this side does not mean the printer has seen the close yet, so this
        // polls.
        QTRY_VERIFY(printer.connectionCount() == 1 && printer.jobs()[0].ended);
        QVERIFY(printer.jobs()[0].bytes.isEmpty());
    }

    void aRefusedConnectionFails()
    {
        FakePrinter printer;
        QVERIFY(printer.listen());
        // listen() comes first to obtain a port, and only then is the printer told to turn
        // connections away.
        printer.refuse();
        NetworkPrinterTransport transport(QStringLiteral("127.0.0.1"), printer.port());
        const PrintFailure failure = failureOf(transport.send(job(10)));
        QCOMPARE(failure.code(), PrintFailureCode::connectFailed);
        QCOMPARE(failure.message(), QStringLiteral("Connection refused"));
    }

    void aSilentAddressTimesOutAfterSixSeconds()
    {
        ManualTimers timers;
        // The port is of no consequence here, since SilentSocket ignores the address it is given.
        NetworkPrinterTransport transport(QStringLiteral("127.0.0.1"), 9100, NetworkPrinterTransport::kDefaultTimeout,
                                          timers, [] { return std::make_unique<SilentSocket>(); });
        std::optional<PrintFailure> failure;
        auto run = [&]() -> QCoro::Task<void> {
            try {
                QCoro::Task<void> sending = transport.send(job(10));
                co_await std::move(sending);
            } catch (const PrintFailure &caught) {
                failure = caught;
            }
        };
        QCoro::Task<void> running = run();
        // This can be checked without waiting: a QCoro task runs at once up to its first
        // suspension, so the connect timer is already set when run() returns.
        QCOMPARE(timers.activeIntervals(), QList<std::chrono::milliseconds>({6000ms}));
        // One millisecond short of the limit must not fail yet. The short wait lets a premature
        // failure reach the coroutine before the check.
        timers.advance(5999ms);
        QTest::qWait(10);
        QVERIFY(!failure);
        timers.advance(1ms);
        QTRY_VERIFY(failure);
        QCOMPARE(failure->code(), PrintFailureCode::connectFailed);
        QCOMPARE(failure->message(), QStringLiteral("timeout"));
    }

    void aResetDuringTheWriteFails()
    {
        FakePrinter printer;
        QVERIFY(printer.listen());
        printer.setBehaviour(FakePrinter::Behaviour::ResetOnFirstBytes);
        NetworkPrinterTransport transport(QStringLiteral("127.0.0.1"), printer.port());
        // Far more than the loopback buffers hold, so the reset meets the write.
        const PrintFailure failure = failureOf(transport.send(job(64 * 1024 * 1024)));
        QCOMPARE(failure.code(), PrintFailureCode::writeFailed);
        // The wording is left open here; the test only asks that the failure says something.
        QVERIFY(!failure.message().isEmpty());
    }

    // A printer that takes a few bytes and then goes away: every byte may already sit in the
    // local kernel (and, without a small receive buffer, in the printer's), yet the job failed.
    void aPrinterThatTakesPartOfTheJobFails_data()
    {
        // The behaviour travels as an int and is cast back in the test.
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<int>("receiveBuffer");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("message");
        const int reset = int(FakePrinter::Behaviour::ResetAfterLimit);
        const int close = int(FakePrinter::Behaviour::CloseAfterLimit);
        const QString resetText = QStringLiteral("connection reset by the printer");
        // Qt Test demands that a value has exactly its column's type, so the sizes are cast to
        // qint64; a plain int product would stop the run.
        QTest::newRow("reset after 64 of 64 KB") << reset << 4096 << qint64(64 * 1024) << resetText;
        QTest::newRow("reset after 64 of 1 MB") << reset << 4096 << qint64(1024 * 1024) << resetText;
        QTest::newRow("reset, the kernel took it all") << reset << 0 << qint64(64 * 1024) << resetText;
        QTest::newRow("close after 64 of 64 KB") << close << 4096 << qint64(64 * 1024) << resetText;
        QTest::newRow("close, the kernel took it all") << close << 0 << qint64(16 * 1024) << resetText;
    }

    void aPrinterThatTakesPartOfTheJobFails()
    {
        QFETCH(int, behaviour);
        QFETCH(int, receiveBuffer);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        FakePrinter printer;
        printer.setReceiveBufferSize(receiveBuffer);
        // The buffer size is set before listen(), so it is in place before a connection can come
        // in.
        QVERIFY(printer.listen());
        printer.setBehaviour(FakePrinter::Behaviour(behaviour), 64);
        NetworkPrinterTransport transport(QStringLiteral("127.0.0.1"), printer.port());
        const PrintFailure failure = failureOf(transport.send(job(size)));
        QCOMPARE(failure.code(), PrintFailureCode::writeFailed);
        QCOMPARE(failure.message(), message);
        // The printer kept exactly the 64 bytes of its limit, and they are the start of the job.
        QCOMPARE(printer.jobs().at(0).bytes, job(size).left(64));
    }

    void aJobThroughASmallPrinterBufferArrivesWhole()
    {
        FakePrinter printer;
        // The job is 256 times the size of this buffer, so the transport has to go on writing as
        // the printer drains it.
        printer.setReceiveBufferSize(4096);
        QVERIFY(printer.listen());
        NetworkPrinterTransport transport(QStringLiteral("127.0.0.1"), printer.port());
        const QByteArray bytes = job(1024 * 1024);
        awaitTask(transport.send(bytes));
        QTRY_VERIFY(printer.connectionCount() == 1 && printer.jobs()[0].ended);
        QCOMPARE(printer.jobs()[0].bytes, bytes);
    }

    void theDeadlineGrowsWithTheJob()
    {
        // The deadline is the base time plus one second for each 16 KB. 1 MB is 64 such blocks,
        // which gives 6 + 64 = 70 seconds.
        QCOMPARE(NetworkPrinterTransport::writeDeadline(0, 6000ms), 6000ms);
        QCOMPARE(NetworkPrinterTransport::writeDeadline(16 * 1024, 6000ms), 7000ms);
        QCOMPARE(NetworkPrinterTransport::writeDeadline(1024 * 1024, 6000ms), 70000ms);
    }

    void aPrinterThatStopsReadingFailsAtTheDeadline()
    {
        FakePrinter printer;
        printer.setReceiveBufferSize(4096);
        QVERIFY(printer.listen());
        // The connection stays open after 64 bytes but is no longer read, so neither a reset nor a
        // close reaches the sender and only the deadline can end the job.
        printer.setBehaviour(FakePrinter::Behaviour::StopAfterLimit, 64);
        ManualTimers timers;
        NetworkPrinterTransport transport(QStringLiteral("127.0.0.1"), printer.port(), 6000ms, timers, {});
        const qint64 size = 1024 * 1024;
        const std::chrono::milliseconds deadline = NetworkPrinterTransport::writeDeadline(size, 6000ms);
        std::optional<PrintFailure> failure;
        auto run = [&]() -> QCoro::Task<void> {
            try {
                QCoro::Task<void> sending = transport.send(job(size));
                co_await std::move(sending);
            } catch (const PrintFailure &caught) {
                failure = caught;
            }
        };
        QCoro::Task<void> running = run();
        // The write deadline has to be running before the clock is moved. Advancing earlier would
        // spend the time on the connect phase.
        QTRY_VERIFY(timers.activeIntervals().contains(deadline));
        QTRY_VERIFY(!printer.jobs().isEmpty() && printer.jobs()[0].bytes.size() == 64);
        QTest::qWait(50);
        QVERIFY(!failure);
        // The deadline is 70000 ms, so 69999 must leave the job pending and one more must fail it.
        timers.advance(deadline - 1ms);
        QTest::qWait(20);
        QVERIFY(!failure);
        timers.advance(1ms);
        QTRY_VERIFY(failure);
        // The message is the same as for a silent address; the code tells that the connection
        // stood and the write got stuck.
        QCOMPARE(failure->code(), PrintFailureCode::writeFailed);
        QCOMPARE(failure->message(), QStringLiteral("timeout"));
    }

    void failuresHaveATextFormAndAKey_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        // An empty message also drops the colon and the space. The key is built from the code
        // alone, so the message never reaches it.
        QTest::newRow("no message") << int(PrintFailureCode::permissionDenied) << "" << "PrintFailure(permissionDenied)"
                                    << "printers.err.permissionDenied";
        QTest::newRow("message") << int(PrintFailureCode::connectFailed) << "timeout"
                                 << "PrintFailure(connectFailed: timeout)" << "printers.err.connectFailed";
        QTest::newRow("write") << int(PrintFailureCode::writeFailed) << "spooler refused"
                               << "PrintFailure(writeFailed: spooler refused)" << "printers.err.writeFailed";
        QTest::newRow("profile") << int(PrintFailureCode::invalidProfile) << "bad address x"
                                 << "PrintFailure(invalidProfile: bad address x)" << "printers.err.invalidProfile";
        QTest::newRow("others") << int(PrintFailureCode::unavailable) << "no channel"
                                << "PrintFailure(unavailable: no channel)" << "printers.err.unavailable";
        QTest::newRow("not found") << int(PrintFailureCode::notFound) << "" << "PrintFailure(notFound)"
                                   << "printers.err.notFound";
        QTest::newRow("unknown") << int(PrintFailureCode::unknown) << "" << "PrintFailure(unknown)"
                                 << "printers.err.unknown";
    }

    void failuresHaveATextFormAndAKey()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, text);
        QFETCH(QString, key);
        const PrintFailure failure(PrintFailureCode(code), message);
        QCOMPARE(failure.toString(), text);
        // what() gives the same text as toString(), so a handler that only knows std::exception
        // still logs code and message.
        QCOMPARE(QString::fromUtf8(failure.what()), text);
        QCOMPARE(failure.i18nKey(), key);
    }
};

// Sockets need an event loop but no display, which the core application made here provides.
QTEST_GUILESS_MAIN(TestNetworkPrinterTransport)
#include "test_network_printer_transport.moc"
