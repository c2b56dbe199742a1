// The catalogue change stream: splitting event lines across chunks, and the connection
// against the fake back-end's chunked streams (rings, reconnect delays, 401/403, stop).
#include "await_task.h"
#include "fake_backend.h"
#include "manual_timers.h"

#include "core/network/http_client.h"
#include "core/offline/catalog_events.h"

#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// Checks how the bytes of an event stream become rings, and how the connection behind them starts,
// ends and comes back. The line tests feed chunks straight into the splitter and add up the data
// lines it reports. The connection tests talk to a local fake server and count rings through a
// callback that raises m_rings. Reconnect delays sit on manual timers, so a test reads the pending
// delay and ends it itself, while the network traffic is real and has to be waited for.
const QString kGet = QStringLiteral("GET");
const QString kEvents = QStringLiteral("/products/events");

// Keeps the options of every request that passes the client's chain.
class RecordingStep final : public Interceptor {
public:
    QCoro::Task<std::optional<ApiResponse>> onRequest(RequestOptions &options) override
    {
        seen.append(options);
        // An empty optional supplies no answer of its own, so the request goes on to the fake
        // back-end.
        co_return std::nullopt;
    }
    QList<RequestOptions> seen;
};

} // namespace

class TestCatalogEvents : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    std::shared_ptr<RecordingStep> m_recorder;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<CatalogEvents> m_events;
    // Raised by the callback given to m_events. Qt Test runs all test functions on one object, so
    // init() has to set it back to zero.
    int m_rings = 0;

    // Sets the standing answer, which serves request after request; an answer queued with
    // enqueue() is used up first.
    void streamAnswers(QList<QByteArray> chunks = {})
    {
        m_backend->on(kGet, kEvents, FakeResponse::eventStream(std::move(chunks)));
    }

    // Compares for equality, so passing 0 waits until the server has seen its streams close.
    bool waitForOpenStream(int expectedOpen = 1)
    {
        return QTest::qWaitFor([&] { return m_backend->openStreams(kEvents) == expectedOpen; }, 5000);
    }

    bool waitForRequests(int count)
    {
        return QTest::qWaitFor([&] { return m_backend->count(kGet, kEvents) == count; }, 5000);
    }

    bool waitForPendingTimer()
    {
        return QTest::qWaitFor([&] { return timerPending(); }, 5000);
    }

    bool timerPending() const { return m_timers->activeCount() > 0; }
    // Gives zero when no timer is active, because value(0) falls back to a default duration.
    std::chrono::milliseconds pendingWait() const { return m_timers->activeIntervals().value(0); }
    // Lets the running wait end now.
    bool fireTimer()
    {
        // Without this check an idle timer would look like a success: the clock would move by zero
        // and the test would go on.
        if (!timerPending())
            return false;
        m_timers->advance(pendingWait());
        return true;
    }

private slots:
    void init()
    {
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        m_recorder = std::make_shared<RecordingStep>();
        m_client->addInterceptor(m_recorder);
        m_timers = std::make_unique<ManualTimers>();
        m_rings = 0;
        m_events = std::make_unique<CatalogEvents>([this] { ++m_rings; }, *m_client, *m_timers);
    }

    void cleanup()
    {
        m_events.reset();
        m_timers.reset();
        m_client.reset();
        m_backend.reset();
    }

    // --- lines ---

    void splitsLinesAcrossChunks_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<int>("dataLines");

        QTest::newRow("three in one chunk") << QList<QByteArray>{"data: a\ndata: b\n\ndata: c\n"} << 3;
        // The pieces join to one line, data: {"id":1}, which must count once although no single
        // chunk holds its start and its end.
        QTest::newRow("one line over three chunks") << QList<QByteArray>{"da", "ta: {\"id\"", ":1}\n"} << 1;
        QTest::newRow("CR endings") << QList<QByteArray>{"data: a\rdata: b\r"} << 2;
        QTest::newRow("CRLF endings") << QList<QByteArray>{"data: a\r\ndata: b\r\n"} << 2;
        QTest::newRow("CR at a chunk's end, LF at the next one's start")
            << QList<QByteArray>{"data: a\r", "\ndata: b\r", "data: c\n"} << 3;
        // A CR is a complete line ending by itself, so the second chunk starts a new line and the
        // count is two, not one joined line.
        QTest::newRow("CR ends the line before the next chunk arrives")
            << QList<QByteArray>{"data: a\r", "data: b\n"} << 2;
        QTest::newRow("other fields and comments")
            << QList<QByteArray>{": keep-alive\n", "event: product\nid: 7\n", "retry: 5000\n\n", "\n\r\n"} << 0;
        // A leading space, a capital D and a missing colon each rule a line out. The last one,
        // data: with nothing after it, is the one that counts.
        QTest::newRow("only an exact data: start counts")
            << QList<QByteArray>{" data: x\nData: x\ndata x\ndata\ndata:\n"} << 1;
        QTest::newRow("unterminated last line counts at the end") << QList<QByteArray>{"data: a\ndata: b"} << 2;
        const QByteArray longLine = "data: " + QByteArray(200 * 1024, 'x') + "\n";
        // The cut at 70000 bytes falls inside the long line. Its two parts still make one data
        // line, and data: next makes the second.
        QTest::newRow("a line far over the cap rings once")
            << QList<QByteArray>{longLine.left(70000), longLine.mid(70000), "data: next\n"} << 2;
        QTest::newRow("a long line that is no data line")
            << QList<QByteArray>{": " + QByteArray(100 * 1024, 'x') + "\n"} << 0;
        // 2-byte characters from an odd offset: the cap falls inside one.
        const QByteArray accents = "data:" + QString(40 * 1024, QChar(0xE9)).toUtf8() + "\n";
        // The five bytes of data: put the two-byte characters at offsets 5, 7, 9 and so on, so a
        // cut at an even length splits one. That half character must not be taken for malformed
        // input: both lines count and broken stays false.
        QTest::newRow("the cap cuts inside a UTF-8 character") << QList<QByteArray>{accents, "data: b\n"} << 2;
    }

    void splitsLinesAcrossChunks()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(int, dataLines);
        // One splitter takes all chunks of a row, since it has to remember an unfinished line from
        // one feed() to the next.
        EventStreamLines lines;
        int counted = 0;
        for (const QByteArray &chunk : chunks) {
            const auto read = lines.feed(chunk);
            QVERIFY(!read.broken);
            counted += read.dataLines;
        }
        // A last line without an ending gives feed() nothing to close it on, so it is added here:
        // for data: a, then data: b without a line end, the sum must still be two.
        const auto last = lines.finish();
        QVERIFY(!last.broken);
        QCOMPARE(counted + last.dataLines, dataLines);
    }

    void malformedUtf8BreaksTheStream()
    {
        EventStreamLines lines;
        // The bytes FF and FE cannot occur in UTF-8. The line before them still counts, while the
        // well-formed line after them does not.
        const auto read = lines.feed("data: a\ndata: \xff\xfe\ndata: c\n");
        QCOMPARE(read.dataLines, 1);
        QVERIFY(read.broken);
        // The broken state is lasting: a later chunk that is valid by itself is still refused and
        // adds no data lines.
        QVERIFY(lines.feed("data: d\n").broken);
        QCOMPARE(lines.feed("data: d\n").dataLines, 0);
    }

    // --- the connection ---

    void requestsTheStreamAndRingsForEveryDataLine()
    {
        streamAnswers({": hello\n"});
        QSignalSpy connected(m_events.get(), &CatalogEvents::connected);
        m_events->start();
        QVERIFY(m_events->isRunning());
        QVERIFY(waitForOpenStream());
        QTRY_COMPARE(connected.size(), 1);
        QCOMPARE(m_rings, 0); // the first connection does not ring

        const RecordedRequest request = m_backend->requestsTo(kGet, kEvents).first();
        QCOMPARE(request.header("accept"), QByteArray("text/event-stream"));
        QCOMPARE(m_recorder->seen.size(), 1);
        const RequestOptions &options = m_recorder->seen.first();
        QVERIFY(options.extra.noCache);
        QCOMPARE(options.responseType, ResponseType::Stream);
        QCOMPARE(options.receiveTimeout, std::optional<std::chrono::milliseconds>(70s));
        QVERIFY(options.cancelHandle);

        // Ends in the middle of the second event, so p1 rings and the p2 line has to wait for the
        // next push.
        m_backend->pushToStreams(kEvents, "data: {\"id\":\"p1\"}\n\ndata: {\"id\":");
        QTRY_COMPARE(m_rings, 1);
        // Completes the p2 line, adds a comment line that does not ring, and ends data: x with a
        // bare CR. One ring so far plus these two makes three.
        m_backend->pushToStreams(kEvents, "\"p2\"}\r\n: ping\r\ndata: x\r");
        QTRY_COMPARE(m_rings, 3);
        // The check above stops as soon as it sees three; the pause gives a surplus ring time to
        // show up.
        QTest::qWait(50);
        QCOMPARE(m_rings, 3);
        QVERIFY(!timerPending());
    }

    void startWhileRunningDoesNothing()
    {
        streamAnswers();
        m_events->start();
        // An unchanged generation shows that the second start() kept the running connection
        // instead of replacing it.
        const quint64 generation = m_events->generation();
        m_events->start();
        QCOMPARE(m_events->generation(), generation);
        QVERIFY(waitForOpenStream());
        // A second request would arrive a little later, so the count is read after a pause.
        QTest::qWait(50);
        QCOMPARE(m_backend->count(kGet, kEvents), 1);
    }

    void reconnectsAfterTheServerClosesAndRingsOnce()
    {
        streamAnswers();
        m_events->start();
        QVERIFY(waitForOpenStream());
        m_backend->closeStreams(kEvents);
        QVERIFY(waitForPendingTimer());
        QCOMPARE(pendingWait(), 1000ms);
        QCOMPARE(m_backend->count(kGet, kEvents), 1); // nothing before the wait is over
        QCOMPARE(m_rings, 0);

        QVERIFY(fireTimer());
        QVERIFY(waitForRequests(2));
        // The stream carries no data lines here, so this one ring comes from the reconnect itself.
        QTRY_COMPARE(m_rings, 1);
        QVERIFY(waitForOpenStream());
        QTest::qWait(50);
        QCOMPARE(m_rings, 1);
    }

    void reconnectsAfterALostConnection()
    {
        streamAnswers();
        QSignalSpy connected(m_events.get(), &CatalogEvents::connected);
        m_events->start();
        // Waits for the client to notice the connection, not just for the server to have opened
        // it. If the cut came earlier, there would be no connection to lose and the reconnect
        // below would not ring.
        QVERIFY(connected.wait(5000));
        // The network layer sends a GET once or twice more by itself when its connection is
        // cut; here those attempts are cut as well, so the loss reaches the stream.
        m_backend->on(kGet, kEvents, FakeResponse::dropped());
        m_backend->dropAllConnections();
        QVERIFY(waitForPendingTimer());
        QCOMPARE(pendingWait(), 1000ms);
        QVERIFY(m_events->isRunning());
        QCOMPARE(m_rings, 0);

        // The good answer is put back while the delay is still pending, so the attempt that
        // fireTimer() lets go finds a working stream.
        streamAnswers();
        QVERIFY(fireTimer());
        QTRY_COMPARE(m_rings, 1); // changes may have been missed meanwhile
    }

    void waitsDoubleUpTo30sAndResetOnConnect()
    {
        m_backend->on(kGet, kEvents, FakeResponse::error(502, QStringLiteral("BAD_GATEWAY"), QStringLiteral("down")));
        m_events->start();
        QList<std::chrono::milliseconds> waits;
        for (int attempt = 1; attempt <= 7; ++attempt) {
            QVERIFY(waitForPendingTimer());
            waits.append(pendingWait());
            QVERIFY(fireTimer());
            // start() has already sent one request, so after the nth delay the server must have
            // seen n + 1. Waiting for it keeps the next round from reading the timer too early.
            QVERIFY(waitForRequests(attempt + 1));
        }
        // The delay doubles from 1 s to 16 s; the next step would be 32 s and is held at 30 s,
        // where it stays.
        const QList<std::chrono::milliseconds> expected{1s, 2s, 4s, 8s, 16s, 30s, 30s};
        QCOMPARE(waits, expected);
        QCOMPARE(m_rings, 0); // no connection was ever made

        // The eighth attempt connects: the delay falls back to 1 s, and it does not ring,
        // since there was no connection before it.
        streamAnswers();
        QVERIFY(waitForPendingTimer());
        QVERIFY(fireTimer());
        QVERIFY(waitForOpenStream());
        // Polled, because the server counts the stream as open before the client has handled the
        // answer and put the delay back.
        QTRY_COMPARE(m_events->retryDelay(), 1000ms);
        m_backend->closeStreams(kEvents);
        QVERIFY(waitForPendingTimer());
        QCOMPARE(pendingWait(), 1000ms);
        QCOMPARE(m_rings, 0);
    }

    void deniedAccessStopsUntilTheNextStart_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }

    void deniedAccessStopsUntilTheNextStart()
    {
        QFETCH(int, status);
        // Queued for one request, so the first start() is refused and the second gets the stream.
        m_backend->enqueue(kGet, kEvents, FakeResponse::error(status, QStringLiteral("NO"), QStringLiteral("no")));
        streamAnswers();
        m_events->start();
        QTRY_VERIFY(!m_events->isRunning());
        QTest::qWait(50);
        QVERIFY(!timerPending());
        // A refusal ends the attempt for good: after the pause there is neither a timer nor a
        // second request.
        QCOMPARE(m_backend->count(kGet, kEvents), 1);

        m_events->start();
        QVERIFY(waitForOpenStream());
        QCOMPARE(m_rings, 0);
    }

    void stopCancelsARequestInFlightAndItsLateAnswer()
    {
        // The answer is held back for 300 ms and the pause below is 500 ms, so it has time to
        // arrive after stop() and would ring if it were still listened to.
        m_backend->on(kGet, kEvents, FakeResponse::eventStream({"data: early\n"}).after(300));
        m_events->start();
        QVERIFY(waitForRequests(1));
        m_events->stop();
        QVERIFY(!m_events->isRunning());
        QTest::qWait(500);
        QCOMPARE(m_rings, 0);
        QVERIFY(!timerPending());
        QCOMPARE(m_backend->count(kGet, kEvents), 1);
    }

    void stopClosesTheOpenStream()
    {
        streamAnswers();
        m_events->start();
        QVERIFY(waitForOpenStream());
        m_events->stop();
        QVERIFY(waitForOpenStream(0));
        m_backend->pushToStreams(kEvents, "data: late\n");
        QTest::qWait(50);
        QCOMPARE(m_rings, 0);
        QVERIFY(!timerPending());
        // stop() also forgets that there was a connection, which is why the next start() counts as
        // a first connection and does not ring.
        QVERIFY(!m_events->hadConnection());
    }

    void stopDropsThePendingReconnect()
    {
        streamAnswers();
        m_events->start();
        QVERIFY(waitForOpenStream());
        m_backend->closeStreams(kEvents);
        QVERIFY(waitForPendingTimer());

        m_events->stop();
        QVERIFY(!timerPending());
        m_events->start();
        QVERIFY(waitForRequests(2));
        QVERIFY(waitForOpenStream());
        m_timers->advance(60s); // the old wait would have ended long ago
        QTest::qWait(100);
        QCOMPARE(m_backend->count(kGet, kEvents), 2);
        QCOMPARE(m_rings, 0); // a fresh start, not a reconnect
    }

    void aLongLineNeitherFailsNorReconnects()
    {
        streamAnswers();
        m_events->start();
        QVERIFY(waitForOpenStream());
        // The first push has no line ending, and the second one goes on with the same line. About
        // 600 KiB therefore make one ring, and data: after makes the other.
        m_backend->pushToStreams(kEvents, "data: " + QByteArray(300 * 1024, 'z'));
        m_backend->pushToStreams(kEvents, QByteArray(300 * 1024, 'z') + "\ndata: after\n");
        QTRY_COMPARE(m_rings, 2);
        QVERIFY(!timerPending());
        QCOMPARE(m_backend->count(kGet, kEvents), 1);
    }

    void malformedBytesEndTheConnectionAndItReconnects()
    {
        streamAnswers();
        m_events->start();
        QVERIFY(waitForOpenStream());
        // C3 opens a two-byte character, but 28 cannot continue one. The line before it rings; the
        // line after it is lost with the connection.
        m_backend->pushToStreams(kEvents, "data: ok\ndata: \xc3\x28\ndata: lost\n");
        QVERIFY(waitForPendingTimer());
        QCOMPARE(m_rings, 1);
        // The client closes the stream itself, as the server has neither ended nor dropped it.
        QVERIFY(waitForOpenStream(0));
    }
};

// Runs on a QCoreApplication: the tests need an event loop for sockets, but no window system.
QTEST_GUILESS_MAIN(TestCatalogEvents)
#include "test_catalog_events.moc"
