// The sync engine against the fake back-end: delivery order and bytes, what an answer stores,
// how each failure is classified, per-row and engine-wide back-off, the auth pause, the
// heartbeat, pruning, the triggers and the one-drain-at-a-time rule.
#include "sync_fixture.h"

#include "core/db/sqlite_connection.h"
#include "core/network/api_cache_manager.h"

#include <QFile>
#include <QJsonObject>
#include <QSignalSpy>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

// Needed for the receipt column of storesWhatTheAnswerCarries, where an empty optional stands for
// an answer without a usable receipt.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

const QString kSync = QStringLiteral("/sync");

// Replaces the first failure that passes it by one of the given kind (with or without the
// answer that arrived): the kinds the fake back-end cannot produce on loopback.
class KindOverride final : public Interceptor {
public:
    KindOverride(HttpErrorKind kind, bool keepAnswer) : m_kind(kind), m_keepAnswer(keepAnswer) {}

    // Works once. The first error comes back with the wanted kind but its original request
    // options; a later one passes through as it is, so only one row's failure is altered.
    QCoro::Task<std::variant<HttpClientError, ApiResponse>> onError(HttpClientError error) override
    {
        if (m_used)
            co_return error;
        m_used = true;
        // Whether the response is kept decides the outcome for the Unknown kind: with an answer
        // the row's attempt is counted, without one the engine pauses.
        co_return HttpClientError(m_kind, error.requestOptions(), m_keepAnswer ? error.response() : std::nullopt,
                                  QStringLiteral("replaced by the test"));
    }

private:
    HttpErrorKind m_kind;
    bool m_keepAnswer;
    bool m_used = false;
};

// The content does not matter; the test only asks whether the entry is still in the cache after a
// delivery.
ApiResponse cachedAnswer()
{
    ApiResponse response;
    response.statusCode = 200;
    response.data = QJsonObject{{QStringLiteral("data"), QJsonArray{1}}};
    return response;
}

} // namespace

// Each data row gets a rig of its own. A test drives the engine either by waiting for a drain or a
// push, in which case the results can be read at once, or through a trigger, in which case it
// polls with the QTRY macros. Time passes for the engine when the test moves the rig's clock, so
// waits of hours or days cost nothing and pause ends can be compared exactly.
class TestSyncEngine : public QObject {
    Q_OBJECT

    std::unique_ptr<SyncRig> m_rig;

private slots:
    void init() { m_rig = std::make_unique<SyncRig>(); }
    void cleanup()
    {
        m_rig.reset();
        // The cache is one instance for the whole process and outlives the rig, so entries left in
        // it would show up in the next test.
        ApiCacheManager::instance().clear();
    }

    // The wait doubles from 1 s, that is 2^(n-1), and stops at 300 s: n = 9 gives 256, while n =
    // 10 would give 512 and is cut to 300. Zero and negative counts mean no wait.
    void backoffTable_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("negative") << qint64(-3) << qint64(0);
        QTest::newRow("0") << qint64(0) << qint64(0);
        QTest::newRow("1") << qint64(1) << qint64(1);
        QTest::newRow("2") << qint64(2) << qint64(2);
        QTest::newRow("5") << qint64(5) << qint64(16);
        QTest::newRow("9") << qint64(9) << qint64(256);
        QTest::newRow("10") << qint64(10) << qint64(300);
        QTest::newRow("20") << qint64(20) << qint64(300);
        // Shifting by 4999 bits is undefined in C++, so the limit has to be applied to the count
        // before the shift and not to its result.
        QTest::newRow("beyond the shift width") << qint64(5000) << qint64(300);
    }
    void backoffTable()
    {
        QFETCH(qint64, n);
        QFETCH(qint64, seconds);
        QCOMPARE(SyncEngine::backoffFor(n).count(), seconds);
    }

    // Oldest first, each store with its own header, the stored bytes as they are (keys in
    // the writer's order, not sorted), receipts and conflicts stored, the store's cache gone.
    void deliversOldestFirstAsStored()
    {
        SyncRig &rig = *m_rig;
        const OrderedJson unsorted = OrderedJson::object({{QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
                                                          {QStringLiteral("discount"), 0},
                                                          {QStringLiteral("items"), OrderedJson::array()}});
        const qint64 first = rig.addRow(kStore, kSync, unsorted);
        // Gives the two rows different creation times, so that oldest first has a clear meaning.
        rig.clock.advance(1000);
        const qint64 second = rig.addRow(QStringLiteral("st-other"));

        ApiCacheManager &cache = ApiCacheManager::instance();
        // One entry belongs to the store whose sale is delivered, the other to a store that sells
        // nothing here. Only the first may disappear.
        cache.putResponse(QStringLiteral("no_auth_st-demo-main_/products"), cachedAnswer(), kStore);
        cache.putResponse(QStringLiteral("no_auth_st-kept_/products"), cachedAnswer(), QStringLiteral("st-kept"));
        QSignalSpy synced(rig.engine.get(), &SyncEngine::syncedCountChanged);

        rig.drain();

        const QList<RecordedRequest> sent = rig.backend.requestsTo(QStringLiteral("POST"), kSync);
        QCOMPARE(sent.size(), 2);
        // The stored text goes out as it is. Parsing and writing it again could change the bytes.
        QCOMPARE(sent[0].body, rig.row(first).payloadJson.toUtf8());
        // With sorted keys the body would begin with "discount", so this start proves that the
        // writer's order was kept.
        QVERIFY(sent[0].body.startsWith("{\"paymentMethod\":\"CASH\",\"discount\":0,"));
        QCOMPARE(sent[0].header("x-store-id"), QByteArray("st-demo-main"));
        QCOMPARE(sent[1].header("x-store-id"), QByteArray("st-other"));
        QCOMPARE(sent[0].header("authorization"), "Bearer " + DemoShop::token().toUtf8());

        QCOMPARE(rig.row(first).status, QStringLiteral("synced"));
        QCOMPARE(rig.row(first).receiptNumber, std::optional<QString>(QStringLiteral("S-1001")));
        QCOMPARE(rig.row(second).receiptNumber, std::optional<QString>(QStringLiteral("S-1002")));
        // The column counts failed attempts, so a delivery at the first try leaves it at zero.
        QCOMPARE(rig.row(first).retryCount, qint64(0));
        QCOMPARE(rig.engine->syncedCount(), 2);
        // The counter announces each delivered row, not each drain: one drain, two signals.
        QCOMPARE(synced.size(), 2);
        QVERIFY(!cache.contains(QStringLiteral("no_auth_st-demo-main_/products")));
        QVERIFY(cache.contains(QStringLiteral("no_auth_st-kept_/products")));
        QCOMPARE(rig.pending(), 0);
        // Nothing is left to send, so the drain ends without arming the timer.
        QVERIFY(!rig.engine->isHeartbeatActive());
    }

    void storesWhatTheAnswerCarries_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<QString>>("receipt");
        QTest::addColumn<QStringList>("conflicts");
        QTest::addColumn<bool>("conflictsStored");
        // A receipt given as a number is stored as its text, so 57 becomes "57".
        QTest::newRow("number receipt") << QByteArray(R"({"receiptNumber":57})")
                                        << std::optional<QString>(QStringLiteral("57")) << QStringList() << false;
        // Each conflict becomes a string: text stays as it is, the number 2 becomes "2", and an
        // object becomes its compact JSON.
        QTest::newRow("text receipt, conflicts as text")
            << QByteArray(R"({"receiptNumber":"R-9","conflicts":["low stock",2,{"p":1}]})")
            << std::optional<QString>(QStringLiteral("R-9"))
            << QStringList{QStringLiteral("low stock"), QStringLiteral("2"), QStringLiteral("{\"p\":1}")} << true;
        // An empty conflict list is treated as no conflicts, and the column stays empty.
        QTest::newRow("null receipt") << QByteArray(R"({"receiptNumber":null,"conflicts":[]})")
                                      << std::optional<QString>() << QStringList() << false;
        // What decides about delivery is a successful answer from the endpoint, not its shape: a
        // body without the expected fields, or with nothing in it, still marks the row as synced.
        QTest::newRow("array body") << QByteArray("[1,2]") << std::optional<QString>() << QStringList() << false;
        QTest::newRow("empty body") << QByteArray() << std::optional<QString>() << QStringList() << false;
        QTest::newRow("conflicts not a list")
            << QByteArray(R"({"conflicts":"x"})") << std::optional<QString>() << QStringList() << false;
    }
    void storesWhatTheAnswerCarries()
    {
        QFETCH(QByteArray, body);
        QFETCH(std::optional<QString>, receipt);
        QFETCH(QStringList, conflicts);
        QFETCH(bool, conflictsStored);
        SyncRig &rig = *m_rig;
        FakeResponse answer;
        answer.status = 200;
        answer.body = body;
        // The type has to be given, since a 200 that is not JSON does not count as the endpoint's
        // answer.
        answer.withHeader("Content-Type", "application/json");
        rig.backend.on(QStringLiteral("POST"), kSync, answer);
        const qint64 id = rig.addRow();

        rig.drain();

        const OutboxData row = rig.row(id);
        QCOMPARE(row.status, QStringLiteral("synced"));
        QCOMPARE(row.receiptNumber, receipt);
        QCOMPARE(row.conflicts(), conflicts);
        // Checked apart from the list, because an empty list alone does not tell whether anything
        // was written to the column.
        QCOMPARE(row.conflictsJson.has_value(), conflictsStored);
    }

    // What each failure of the first row does to it, to the engine, and to the younger row.
    void classifiesFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("overrideKind"); // -1: none
        QTest::addColumn<bool>("keepAnswer");
        QTest::addColumn<bool>("attemptCounted");
        QTest::addColumn<bool>("authPaused");
        QTest::addColumn<int>("connectionFailures");
        QTest::addColumn<int>("pauseSeconds"); // -1: no pause
        QTest::addColumn<bool>("youngerDelivered");

        const int none = -1;
        // A refusal that concerns this one row: the attempt is counted, the engine is not paused,
        // and the same drain goes on to the younger row.
        QTest::newRow("400 counts, next") << "400" << none << false << true << false << 0 << -1 << true;
        QTest::newRow("404 counts, next") << "404" << none << false << true << false << 0 << -1 << true;
        // The session is at fault and not the row, so no attempt is counted. The pause has no end
        // time, which is why pauseSeconds is -1 here although the younger row stays behind.
        QTest::newRow("401 auth pause") << "401" << none << false << false << true << 0 << -1 << false;
        // Handled like a lost connection and not like the other 4xx answers: the engine pauses and
        // the row is not blamed.
        QTest::newRow("403 pauses") << "403" << none << false << false << false << 1 << 1 << false;
        // The server names the wait itself, so the connection failure count stays at 0.
        QTest::newRow("429 whole seconds") << "429:120" << none << false << false << false << 0 << 120 << false;
        // Only a whole number of seconds is taken from the header. A date, a fraction or no header
        // at all gives the longest wait, 300 s.
        QTest::newRow("429 date") << "429:Wed, 21 Oct 2026 07:28:00 GMT" << none << false << false << false << 0 << 300
                                  << false;
        QTest::newRow("429 fraction") << "429:1.5" << none << false << false << false << 0 << 300 << false;
        QTest::newRow("429 without header") << "429" << none << false << false << false << 0 << 300 << false;
        QTest::newRow("500 pauses") << "500" << none << false << false << false << 1 << 1 << false;
        QTest::newRow("503 pauses") << "503" << none << false << false << false << 1 << 1 << false;
        QTest::newRow("dropped connection pauses") << "drop" << none << false << false << false << 1 << 1 << false;
        QTest::newRow("200 with an HTML page pauses") << "html" << none << false << false << false << 1 << 1 << false;
        // In the rows with an override the 400 merely provides an error for KindOverride to
        // replace; the outcome belongs to the new kind.
        QTest::newRow("answer too large pauses")
            << "400" << int(HttpErrorKind::TooLarge) << false << false << false << 1 << 1 << false;
        // The answer is held back for 2 s, longer than the rig's client waits for one.
        QTest::newRow("receive time-out pauses") << "slow" << none << false << false << false << 1 << 1 << false;
        QTest::newRow("bad certificate counts")
            << "400" << int(HttpErrorKind::BadCertificate) << false << true << false << 0 << -1 << true;
        QTest::newRow("cancelled counts")
            << "400" << int(HttpErrorKind::Cancelled) << false << true << false << 0 << -1 << true;
        QTest::newRow("unknown with an answer counts")
            << "400" << int(HttpErrorKind::Unknown) << true << true << false << 0 << -1 << true;
        QTest::newRow("unknown without an answer pauses")
            << "400" << int(HttpErrorKind::Unknown) << false << false << false << 1 << 1 << false;
        QTest::newRow("connect time-out pauses")
            << "400" << int(HttpErrorKind::ConnectionTimeout) << false << false << false << 1 << 1 << false;
        QTest::newRow("send time-out pauses")
            << "400" << int(HttpErrorKind::SendTimeout) << false << false << false << 1 << 1 << false;
    }
    // Sends two rows in one drain, the first of which meets the fault, and reads from the
    // database, the engine and the server whether the fault was put down to the row or to the
    // connection.
    void classifiesFailures()
    {
        QFETCH(QString, fault);
        QFETCH(int, overrideKind);
        QFETCH(bool, keepAnswer);
        QFETCH(bool, attemptCounted);
        QFETCH(bool, authPaused);
        QFETCH(int, connectionFailures);
        QFETCH(int, pauseSeconds);
        QFETCH(bool, youngerDelivered);
        SyncRig &rig = *m_rig;

        FakeResponse response;
        if (fault == QLatin1String("drop")) {
            response = FakeResponse::dropped();
        } else if (fault == QLatin1String("html")) {
            response.body = "<!doctype html><html><body>Shop</body></html>";
            response.withHeader("Content-Type", "text/html");
        } else if (fault == QLatin1String("slow")) {
            response = FakeResponse::json(QJsonObject{}).after(2000);
        } else {
            // The fault text is a status, with the Retry-After value after the first colon. For
            // "429:120" parts[0] is "429" and the header gets "120".
            const QStringList parts = fault.split(QLatin1Char(':'));
            response = FakeResponse::error(parts[0].toInt(), QStringLiteral("REFUSED"), QStringLiteral("no"));
            if (parts.size() > 1)
                response.withHeader("Retry-After", fault.section(QLatin1Char(':'), 1).toUtf8());
        }
        if (overrideKind >= 0)
            rig.client->addInterceptor(std::make_shared<KindOverride>(HttpErrorKind(overrideKind), keepAnswer));
        // The first row gets the fault every time it is sent; other rows are recorded.
        const QString faultedId = QStringLiteral("00000000-0000-4000-8000-000000000001");
        rig.backend.on(QStringLiteral("POST"), kSync, [&rig, faultedId, response](const RecordedRequest &request) {
            if (request.json().toObject().value(QStringLiteral("offlineSyncId")).toString() == faultedId)
                return response;
            return rig.writes->handle(request, QStringLiteral("/sync"));
        });

        const qint64 first = rig.addRow();
        const qint64 younger = rig.addRow();
        // The clock stands still during the drain, so the end of the pause can be compared to the
        // second.
        const QDateTime start = rig.clock.now();
        rig.drain();

        const OutboxData failed = rig.row(first);
        QCOMPARE(failed.status, QStringLiteral("pending"));
        QCOMPARE(failed.retryCount, qint64(attemptCounted ? 1 : 0));
        // The time of the last attempt is written together with the count; a failure that is not
        // blamed on the row leaves both untouched.
        QCOMPARE(failed.lastAttemptAt.has_value(), attemptCounted);
        QCOMPARE(rig.engine->isAuthPaused(), authPaused);
        QCOMPARE(rig.engine->connectionFailures(), connectionFailures);
        // No pause must show as an empty optional and not as a time already past.
        if (pauseSeconds < 0)
            QVERIFY(!rig.engine->pausedUntil());
        else
            QCOMPARE(rig.engine->pausedUntil(), std::optional<QDateTime>(start.addSecs(pauseSeconds)));
        QCOMPARE(failed.offlineSyncId, faultedId);
        QCOMPARE(rig.row(younger).status, youngerDelivered ? QStringLiteral("synced") : QStringLiteral("pending"));
        QCOMPARE(rig.writes->deliveries(), youngerDelivered ? 1 : 0);
        QVERIFY(!rig.engine->isDraining());
    }

    // A delivery counts only on the endpoint's own answer. A 200 with a web page (a proxy or a
    // page fallback in front of the API after a deployment slip) or an answer lost after the
    // server recorded the sale leaves the row pending, with nothing counted against it; the next
    // drain sends it again with the same id and the server records it once.
    void aRowIsDeliveredOnlyByTheEndpointsAnswer_data()
    {
        QTest::addColumn<QString>("first"); // what the first delivery meets
        QTest::addColumn<bool>("reported");
        QTest::newRow("200 with an HTML page") << "html" << true;
        QTest::newRow("200 with plain text") << "text" << true;
        QTest::newRow("200 with JSON cut short") << "cut" << true;
        QTest::newRow("recorded, then the connection closed unanswered") << "lost" << false;
    }
    void aRowIsDeliveredOnlyByTheEndpointsAnswer()
    {
        QFETCH(QString, first);
        QFETCH(bool, reported);
        SyncRig &rig = *m_rig;
        int sent = 0;
        // The first request meets the fault and later ones reach the real endpoint: sent++ gives 0
        // for the first and 1 for the second.
        rig.backend.on(QStringLiteral("POST"), kSync, [&](const RecordedRequest &request) {
            if (sent++ > 0)
                return rig.writes->handle(request, kSync);
            FakeResponse page;
            if (first == QLatin1String("lost")) {
                rig.writes->handle(request, kSync); // recorded; its answer never leaves
                return FakeResponse::dropped();
            }
            if (first == QLatin1String("html")) {
                page.body = "<!doctype html><html><head><title>Shop</title></head><body><div id=app></div></body></html>";
                page.withHeader("Content-Type", "text/html; charset=utf-8");
            } else if (first == QLatin1String("text")) {
                page.body = "OK";
                page.withHeader("Content-Type", "text/plain");
            } else {
                // As HTTP this answer is complete; it is the JSON inside that breaks off, so the
                // status and the length alone would look like a success.
                page.body = "{\"receiptNumber\":\"S-1";
                page.withHeader("Content-Type", "application/json");
            }
            return page;
        });
        const qint64 id = rig.addRow();

        ReportedErrors errors;
        rig.drain();
        QCOMPARE(rig.posts(), 1); // the network layer sent nothing again by itself
        OutboxData row = rig.row(id);
        QCOMPARE(row.status, QStringLiteral("pending"));
        // All four cases are handled as a failed connection: no attempt counted against the row,
        // one connection failure, and a pause.
        QCOMPARE(row.retryCount, qint64(0));
        QVERIFY(!row.receiptNumber);
        QCOMPARE(rig.engine->connectionFailures(), 1);
        QVERIFY(rig.engine->pausedUntil());
        // An answer that came but could not be used is reported with the row's endpoint in the
        // context. A connection that merely closes is an everyday event and is not.
        QCOMPARE(errors.anyContext(QStringLiteral("SyncEngine.drain row=/sync")), reported);
        QCOMPARE(rig.engine->syncedCount(), 0);

        // Exactly the pause after one failure, backoffFor(1) = 1 s.
        rig.advance(1);
        rig.drain();
        QCOMPARE(rig.posts(), 2);
        const QList<RecordedRequest> posts = rig.backend.requestsTo(QStringLiteral("POST"), kSync);
        QCOMPARE(posts[1].body, posts[0].body); // the same id, byte for byte
        row = rig.row(id);
        QCOMPARE(row.status, QStringLiteral("synced"));
        // In the "lost" case the server has by now been sent the sale twice and still holds one,
        // thanks to the unchanged id.
        QCOMPARE(rig.writes->count(), 1);
        QCOMPARE(row.receiptNumber, std::optional<QString>(rig.writes->writes().first().receiptNumber));
        QCOMPARE(rig.engine->syncedCount(), 1);
        QVERIFY(!rig.engine->pausedUntil());
    }

    // Deliveries are marked a few at a time: a drain that stops on a refusal (or runs out of
    // rows) still marks every row the server took, and only those, whatever the batch held.
    void everyDeliveredRowIsMarkedWhenTheDrainStops_data()
    {
        QTest::addColumn<int>("delivered"); // before the row the server refuses with a 500
        QTest::newRow("none") << 0;
        QTest::newRow("fewer than a batch") << 5;
        QTest::newRow("a batch and some") << 21;
        QTest::newRow("all, no refusal") << 40;
    }
    void everyDeliveredRowIsMarkedWhenTheDrainStops()
    {
        QFETCH(int, delivered);
        SyncRig &rig = *m_rig;
        // Names the row after the delivered ones, padded to 12 decimal digits: for 5 delivered
        // rows the id ends in 000000000006. For 40 it would be row 41, which does not exist, so
        // nothing is refused.
        const QString refusedId = QStringLiteral("00000000-0000-4000-8000-%1").arg(delivered + 1, 12, 10, QLatin1Char('0'));
        rig.backend.on(QStringLiteral("POST"), kSync, [&rig, refusedId](const RecordedRequest &request) {
            if (request.json().toObject().value(QStringLiteral("offlineSyncId")).toString() == refusedId)
                return FakeResponse::error(500, QStringLiteral("DOWN"), QStringLiteral("no"));
            return rig.writes->handle(request, QStringLiteral("/sync"));
        });
        QList<qint64> rows;
        for (int i = 0; i < 40; ++i)
            rows.append(rig.addRow());
        // The 500 pauses the engine, so the drain stops at that row and the ones behind it are not
        // tried.
        rig.drain();
        // Each row is checked by itself: a delivered row left pending would be sent again, and one
        // marked without delivery would be a lost sale.
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(rig.row(rows[i]).status, i < delivered ? QStringLiteral("synced") : QStringLiteral("pending"));
        // The server's count, the engine's count and the database must tell the same story; for 5
        // delivered rows that means 5, 5 and 35 pending.
        QCOMPARE(rig.writes->deliveries(), delivered);
        QCOMPARE(rig.engine->syncedCount(), delivered);
        QCOMPARE(awaitTask(rig.db->pendingCount()), 40 - delivered);
    }

    // A row in back-off never blocks younger rows; it goes again once its wait is over and
    // turns "failed" at the tenth refusal, after which drains leave it alone.
    void perRowBackoffAndGivingUp()
    {
        SyncRig &rig = *m_rig;
        rig.backend.on(QStringLiteral("POST"), kSync,
                       FakeResponse::error(400, QStringLiteral("BAD"), QStringLiteral("no")));
        // The first three attempts come at 0, 1 and 3 s: after the first refusal the row waits 1
        // s, after the second 2 s.
        const qint64 id = rig.addRow();
        rig.drain();
        rig.advance(1);
        rig.drain();
        rig.advance(2);
        rig.drain();
        QCOMPARE(rig.row(id).retryCount, qint64(3));
        QCOMPARE(rig.posts(), 3);

        // Last attempt now; the fourth waits backoffFor(3) = 4 s.
        rig.advance(3);
        const QString refusedId = rig.row(id).offlineSyncId;
        // From here on only the old row is refused, so the younger one can show that it is not
        // held up.
        rig.backend.on(QStringLiteral("POST"), kSync, [&rig, refusedId](const RecordedRequest &request) {
            if (request.json().toObject().value(QStringLiteral("offlineSyncId")).toString() == refusedId)
                return FakeResponse::error(400, QStringLiteral("BAD"), QStringLiteral("no"));
            return rig.writes->handle(request, QStringLiteral("/sync"));
        });
        const qint64 younger = rig.addRow();
        rig.drain();
        QCOMPARE(rig.posts(), 4); // only the younger row
        QCOMPARE(rig.row(younger).status, QStringLiteral("synced"));
        QCOMPARE(rig.row(id).retryCount, qint64(3));

        // 3 + 1 = 4 s since the last attempt, so the row is due again.
        rig.advance(1);
        rig.drain();
        QCOMPARE(rig.posts(), 5);
        QCOMPARE(rig.row(id).retryCount, qint64(4));

        // The row has 4 refusals at this point. The loop waits 8, 16, 32, 64, 128 and 256 s with a
        // drain after each, which brings the count to 10.
        for (qint64 attempts = 4; attempts < 10; ++attempts) {
            rig.advance(SyncEngine::backoffFor(attempts).count());
            rig.drain();
        }
        QCOMPARE(rig.row(id).retryCount, qint64(10));
        QCOMPARE(rig.row(id).status, QStringLiteral("failed"));
        const int sent = rig.posts();
        // Twice the longest back-off, so if the row stays unsent it is because of its status and
        // not because it is still waiting.
        rig.advance(600);
        rig.drain();
        QCOMPARE(rig.posts(), sent);
        // A failed row no longer counts as pending, and so it does not keep the heartbeat going
        // either.
        QCOMPARE(rig.pending(), 0);
    }

    // Consecutive connection failures pause for 1, 2, 4, 8, 16 s; nothing is sent during a
    // pause; a success resets the count.
    void connectionPauseGrowsAndResets()
    {
        SyncRig &rig = *m_rig;
        // Captured by reference, so that the test can let the server recover halfway without
        // setting a new handler.
        bool connected = false;
        rig.backend.on(QStringLiteral("POST"), kSync, [&rig, &connected](const RecordedRequest &request) {
            return connected ? rig.writes->handle(request, QStringLiteral("/sync")) : FakeResponse::dropped();
        });
        const qint64 id = rig.addRow();
        for (int failures = 1; failures <= 5; ++failures) {
            rig.drain();
            QCOMPARE(rig.engine->connectionFailures(), failures);
            const qint64 wait = SyncEngine::backoffFor(failures).count();
            // The pause is counted from the failure, and the clock has not moved since, so the
            // comparison is exact.
            QCOMPARE(rig.engine->pausedUntil(), std::optional<QDateTime>(rig.clock.now().addSecs(wait)));
            // Within the pause, drains and immediate pushes return at once.
            const int sent = rig.posts();
            // Goes to the last second of the pause. In the first round the pause is 1 s, so this
            // moves the clock by 0 and the check is made straight after the failure.
            rig.advance(wait - 1);
            rig.drain();
            awaitTask(rig.engine->pushImmediately(id));
            QCOMPARE(rig.posts(), sent);
            // Completes the pause, so the drain at the top of the next round is allowed to send,
            // and fails once more.
            rig.advance(1);
        }
        // Five lost connections and still no attempt against the row. Otherwise a long outage
        // would push sales towards being given up.
        QCOMPARE(rig.row(id).retryCount, qint64(0));
        connected = true;
        rig.drain();
        QCOMPARE(rig.row(id).status, QStringLiteral("synced"));
        QCOMPARE(rig.engine->connectionFailures(), 0);
        QVERIFY(!rig.engine->pausedUntil());
    }

    // Goes through everything that normally leads to sending, and shows that after a 401 only
    // resumeAfterLogin() does.
    void authPauseLastsUntilLogin()
    {
        SyncRig &rig = *m_rig;
        rig.backend.enqueue(QStringLiteral("POST"), kSync,
                            FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), {}));
        const qint64 id = rig.addRow();
        rig.drain();
        // Connects the triggers while the engine is already paused; the drain that comes with
        // starting must hold back too.
        rig.engine->start();
        QVERIFY(rig.engine->isAuthPaused());
        QCOMPARE(rig.unauthorized, 1); // the shared client's own handling signs the user out
        // A row is pending, but a timer would have nothing to do before the next sign-in, so it
        // stays off.
        QVERIFY(!rig.engine->isHeartbeatActive());

        // The hour rules out a timed pause; the calls below it try a drain, a push, the app coming
        // back and a change of network.
        rig.advance(3600);
        rig.drain();
        awaitTask(rig.engine->pushImmediately(id));
        rig.lifecycle.resume();
        rig.connectivity.set({ConnectivityResult::Wifi});
        QTest::qWait(50);
        QCOMPARE(rig.posts(), 1);

        // No drain is asked for here: ending the pause starts one by itself.
        rig.engine->resumeAfterLogin();
        QTRY_COMPARE(rig.row(id).status, QStringLiteral("synced"));
        QVERIFY(!rig.engine->isAuthPaused());
    }

    // The heartbeat runs while rows pend and stops when none do.
    void heartbeatFollowsPendingRows()
    {
        SyncRig &rig = *m_rig;
        // The refusal stays in the queue during the first drain, which has no row to send, and so
        // meets the row added later.
        rig.backend.enqueue(QStringLiteral("POST"), kSync, FakeResponse::error(400, QStringLiteral("BAD"), {}));
        rig.drain();
        QVERIFY(!rig.engine->isHeartbeatActive()); // nothing pending

        const qint64 id = rig.addRow();
        rig.drain();
        // The refused row is waiting out its back-off, and something has to come back for it.
        QVERIFY(rig.engine->isHeartbeatActive());
        // One timer and no more, even though two drains have ended by now.
        QCOMPARE(rig.timers.activeIntervals(), QList<std::chrono::milliseconds>{60s});

        rig.tick(60); // the tick drains: the row is out of its 1 s back-off by now
        QTRY_COMPARE(rig.row(id).status, QStringLiteral("synced"));
        QTRY_VERIFY(!rig.engine->isHeartbeatActive());
        QCOMPARE(rig.timers.activeCount(), 0);
    }

    // Delivered rows last attempted more than 7 days before the end of a drain go; failed
    // and pending rows stay.
    void prunesDeliveredRowsAfterSevenDays()
    {
        SyncRig &rig = *m_rig;
        const qint64 old = rig.addRow();
        rig.drain();
        // One second between the two deliveries is enough to put them on different sides of the
        // seven-day limit below.
        rig.advance(1);
        const qint64 newer = rig.addRow();
        rig.drain();

        rig.backend.on(QStringLiteral("POST"), kSync, FakeResponse::error(422, QStringLiteral("BAD"), {}));
        const qint64 failed = rig.addRow();
        // Ten refusals give the row up. 300 s is the longest back-off, so the row is due in every
        // round.
        for (int i = 0; i < 10; ++i) {
            rig.drain();
            rig.advance(300);
        }
        QCOMPARE(rig.row(failed).status, QStringLiteral("failed"));

        // 604801 is 7 × 86400 + 1. The older row was attempted 7 days and 1 second ago, the newer
        // one exactly 7 days ago, which is not yet more than the limit.
        rig.clock.set(rig.row(old).lastAttemptAt->toUtc().addSecs(604801));
        // There is nothing to send; pruning belongs to the end of a drain, also of an empty one.
        rig.drain();
        QVERIFY(!awaitTask(rig.db->rowById(old)));
        QCOMPARE(rig.row(newer).status, QStringLiteral("synced")); // exactly 7 days: kept
        QCOMPARE(rig.row(failed).status, QStringLiteral("failed"));
    }

    // A payload that is not an object, or an address the client refuses, is reported and
    // counted as a failed attempt; the drain goes on.
    void nonHttpFailureIsReportedAndCounted()
    {
        SyncRig &rig = *m_rig;
        ReportedErrors reported;
        // Added before the others, so that the good row is delivered only if the drain gets past
        // both bad ones.
        const qint64 badPath = rig.addRow(kStore, QStringLiteral("/../admin"));
        const qint64 badPayload = rig.addRow();
        const qint64 good = rig.addRow();
        {
            SqliteConnection raw(rig.db->filePath());
            // Still valid JSON, but an array and not an object. It is written past the database
            // layer, through a connection of its own.
            raw.prepare("UPDATE sales_outbox SET payload_json = '[1]' WHERE id = ?1").bindAll(badPayload).run();
        }

        rig.drain();

        QCOMPARE(rig.row(badPath).retryCount, qint64(1));
        QCOMPARE(rig.row(badPayload).retryCount, qint64(1));
        QCOMPARE(rig.row(good).status, QStringLiteral("synced"));
        // Only the good row reached the server; the two others failed before a request was made.
        QCOMPARE(rig.posts(), 1);
        // The context names the endpoint, so the two reports can be told apart, and each row is
        // reported once.
        QCOMPARE(reported.contexts.count(QStringLiteral("SyncEngine.drain row=/../admin")), 1);
        QCOMPARE(reported.contexts.count(QStringLiteral("SyncEngine.drain row=/sync")), 1);
    }

    // The same broken database met in two ways: a caller who waits gets the exception, a drain
    // nobody waits for hands it to the error report. Both must clear the draining flag, or no
    // later drain could run.
    void databaseFailureEndsTheDrain()
    {
        SyncRig &rig = *m_rig;
        rig.addRow();
        {
            SqliteConnection raw(rig.db->filePath());
            raw.exec("DROP TABLE sales_outbox");
        }
        QVERIFY_THROWS_EXCEPTION(std::exception, rig.drain());
        QVERIFY(!rig.engine->isDraining());
        QVERIFY(!rig.engine->isHeartbeatActive());

        // Started without a waiting caller, the failure is reported.
        ReportedErrors reported;
        rig.engine->requestDrain();
        QTRY_VERIFY(reported.anyContext(QStringLiteral("SyncEngine.drain")));
        QVERIFY(!rig.engine->isDraining());
    }

    // The database breaking while rows are delivered: the failure to record them is reported,
    // the drain ends with it, and no heartbeat is armed.
    void databaseFailureWhileRecording()
    {
        SyncRig &rig = *m_rig;
        ReportedErrors reported;
        rig.addRow();
        rig.addRow();
        const QString file = rig.db->filePath();
        // The table is dropped while the request is being answered, after the drain has read its
        // rows, so the sale is accepted but can no longer be marked.
        rig.backend.on(QStringLiteral("POST"), kSync, [&rig, file](const RecordedRequest &request) {
            SqliteConnection raw(file);
            // The handler may run again for the second row, when the table is already gone;
            // without IF EXISTS it would fail there itself.
            raw.exec("DROP TABLE IF EXISTS sales_outbox");
            return rig.writes->handle(request, QStringLiteral("/sync"));
        });
        QVERIFY_THROWS_EXCEPTION(std::exception, rig.drain());
        QVERIFY(reported.anyContext(QStringLiteral("SyncEngine.drain row=/sync")));
        QVERIFY(!rig.engine->isDraining());
        QVERIFY(!rig.engine->isHeartbeatActive());
        // The counter stands for deliveries written to the database, not for answers received.
        QCOMPARE(rig.engine->syncedCount(), 0);
    }

    // Connectivity with any result but "none" (or no result at all) drains, and so does
    // resume; [none] does not.
    void triggersDrain()
    {
        SyncRig &rig = *m_rig;
        rig.engine->start();
        // A second start must change nothing: each trigger below still sends its row once.
        rig.engine->start();
        // Starting runs a drain of its own. A trigger that fires while it is still running would
        // start no other, and the row added next could be left behind.
        QTRY_VERIFY(!rig.engine->isDraining());

        rig.addRow();
        rig.connectivity.set({ConnectivityResult::None});
        QTest::qWait(50);
        QCOMPARE(rig.posts(), 0);

        // One real network in the list is enough, even with None beside it.
        rig.connectivity.set({ConnectivityResult::None, ConnectivityResult::Mobile});
        QTRY_COMPARE(rig.posts(), 1);
        QTRY_VERIFY(!rig.engine->isDraining());

        rig.addRow();
        // An empty list means that nothing is known about the network, and the engine tries to
        // send.
        rig.connectivity.set({});
        QTRY_COMPARE(rig.posts(), 2);
        QTRY_VERIFY(!rig.engine->isDraining());

        rig.addRow();
        rig.lifecycle.resume();
        QTRY_COMPARE(rig.posts(), 3);
        QTRY_COMPARE(rig.pending(), 0);
    }

    // However many triggers fire while a delivery is slow, one drain runs: the row goes once.
    void oneDrainAtATime()
    {
        SyncRig &rig = *m_rig;
        // Well above the 200 ms delay below, so a slow machine does not turn the late answer into
        // a time-out and a second attempt.
        rig.client->setReceiveTimeout(5s);
        rig.backend.on(QStringLiteral("POST"), kSync, [&rig](const RecordedRequest &request) {
            return rig.writes->handle(request, QStringLiteral("/sync")).after(200);
        });
        rig.addRow();
        rig.engine->start();
        // The drain has begun by the time start() returns, so each trigger below meets a running
        // one.
        QVERIFY(rig.engine->isDraining());
        rig.connectivity.set({ConnectivityResult::Ethernet});
        rig.lifecycle.resume();
        rig.engine->requestDrain();
        rig.engine->resumeAfterLogin();
        rig.tick(60);
        // Both are awaited before counting: the row has to be marked and the drain has to be over,
        // or a late second post could be missed.
        QTRY_COMPARE(rig.pending(), 0);
        QTRY_VERIFY(!rig.engine->isDraining());
        QCOMPARE(rig.posts(), 1);
        QCOMPARE(rig.writes->deliveries(), 1);
    }

    // Goes through what a push looks at before it posts, the network and the row's status, and
    // then what it leaves behind when its row is refused.
    void pushImmediatelyGuards()
    {
        SyncRig &rig = *m_rig;
        const qint64 id = rig.addRow();

        rig.connectivity.set({ConnectivityResult::None});
        // The push ends without an error and without a post; the row just goes on waiting.
        awaitTask(rig.engine->pushImmediately(id));
        QCOMPARE(rig.posts(), 0);

        rig.connectivity.set({}); // nothing reported counts as online
        awaitTask(rig.engine->pushImmediately(id));
        QCOMPARE(rig.row(id).status, QStringLiteral("synced"));
        QCOMPARE(rig.posts(), 1);

        // A row that is not pending (or not there) is left alone.
        awaitTask(rig.engine->pushImmediately(id));
        // An id without a row ends the push quietly, it does not throw.
        awaitTask(rig.engine->pushImmediately(9999));
        QCOMPARE(rig.posts(), 1);

        // An undeliverable row arms the heartbeat at the end of the push.
        rig.backend.enqueue(QStringLiteral("POST"), kSync, FakeResponse::error(400, QStringLiteral("BAD"), {}));
        const qint64 refused = rig.addRow();
        awaitTask(rig.engine->pushImmediately(refused));
        QCOMPARE(rig.row(refused).retryCount, qint64(1));
        QVERIFY(rig.engine->isHeartbeatActive());
    }

    // A push asked for while a drain runs waits for it and then sends its row (never beside
    // the drain); a drain that ends in a pause, or an engine that goes away, ends the push
    // without sending.
    void pushDuringADrainGoesAfterIt_data()
    {
        QTest::addColumn<QString>("drainEnds"); // "done", "pause", "gone"
        QTest::addColumn<bool>("pushed");
        QTest::newRow("drain done: sent after it") << "done" << true;
        QTest::newRow("drain paused: not sent") << "pause" << false;
        QTest::newRow("engine gone: ends quietly") << "gone" << false;
    }
    void pushDuringADrainGoesAfterIt()
    {
        QFETCH(QString, drainEnds);
        QFETCH(bool, pushed);
        SyncRig &rig = *m_rig;
        rig.client->setReceiveTimeout(5s);
        // The id of the row added first, the one the drain sends. The handler treats a request
        // with another id as the push.
        const QString oldId = QStringLiteral("00000000-0000-4000-8000-000000000001");
        bool postedBesideADrain = false;
        rig.backend.on(QStringLiteral("POST"), kSync, [&](const RecordedRequest &request) {
            if (request.json().toObject().value(QStringLiteral("offlineSyncId")).toString() != oldId) {
                // The engine is looked at while the push is arriving. It is checked for null
                // first, because in the "gone" case it has been destroyed.
                postedBesideADrain = rig.engine && rig.engine->isDraining();
                return rig.writes->handle(request, kSync);
            }
            // The delay keeps the drain busy while the push is asked for; the 500 then ends that
            // drain in a pause, which the waiting push has to respect.
            if (drainEnds == QLatin1String("pause"))
                return FakeResponse::error(500, QStringLiteral("OOPS"), {}).after(200);
            return rig.writes->handle(request, kSync).after(200);
        });
        const qint64 old = rig.addRow();
        rig.engine->requestDrain();
        QTRY_COMPARE(rig.posts(), 1); // the drain has its rows and waits for the answer
        // Added after the drain has read its rows, so only the push can send it.
        const qint64 fresh = rig.addRow();
        // A QCoro task starts running when it is called, not when it is awaited, so the push is
        // already waiting behind the drain here.
        QCoro::Task<void> push = rig.engine->pushImmediately(fresh);
        if (drainEnds == QLatin1String("gone")) {
            // Takes the engine away under both the waiting push and the open request. The push
            // must still finish, or the await below would not return.
            rig.engine.reset();
            awaitTask(std::move(push));
            QTest::qWait(300); // the old row's answer reaches nobody
        } else {
            awaitTask(std::move(push));
            QVERIFY(!rig.engine->isDraining());
        }

        QCOMPARE(rig.row(fresh).status, pushed ? QStringLiteral("synced") : QStringLiteral("pending"));
        // One post for the old row, and a second only if the push was allowed to send.
        QCOMPARE(rig.posts(), pushed ? 2 : 1);
        QVERIFY(!postedBesideADrain);
        // Only in this case is the old row's state settled as delivered: after the pause it is
        // still pending, and with the engine gone its answer was not written down.
        if (drainEnds == QLatin1String("done"))
            QCOMPARE(rig.row(old).status, QStringLiteral("synced"));
    }

    // A drain that starts while an immediate push is posting a row leaves that row to the push:
    // it reaches the server once.
    void drainLeavesTheRowBeingPushed()
    {
        SyncRig &rig = *m_rig;
        rig.client->setReceiveTimeout(5s);
        rig.backend.on(QStringLiteral("POST"), kSync, [&rig](const RecordedRequest &request) {
            return rig.writes->handle(request, kSync).after(200);
        });
        const qint64 pushedRow = rig.addRow();
        const qint64 other = rig.addRow();
        // Kept and not awaited, so that the drain below runs while this request is still open.
        QCoro::Task<void> push = rig.engine->pushImmediately(pushedRow);
        // With the post at the server the push is surely under way; the row is still marked
        // pending in the database, which is what a drain would go by.
        QTRY_COMPARE(rig.posts(), 1);
        rig.drain();
        awaitTask(std::move(push));

        QCOMPARE(rig.row(pushedRow).status, QStringLiteral("synced"));
        QCOMPARE(rig.row(other).status, QStringLiteral("synced"));
        // One post for each row. A third would mean that the drain sent the pushed row as well.
        QCOMPARE(rig.posts(), 2);
        QCOMPARE(rig.writes->deliveries(), 2);
    }

    // A 401 to a request that carried no token (the session not restored yet) is the row's
    // failed attempt, not a reason to hold every sale until the next sign-in.
    void unauthorizedWithoutATokenIsNoAuthPause()
    {
        SyncRig &rig = *m_rig;
        // Without a token the shop answers 401, the same status as for an expired session. The
        // engine has to tell the two apart by what the request carried.
        ApiClient::setSessionToken(std::nullopt);
        const qint64 first = rig.addRow();
        const qint64 second = rig.addRow();
        rig.drain();
        QVERIFY(!rig.engine->isAuthPaused());
        // Nobody was signed in, so there is nobody to sign out.
        QCOMPARE(rig.unauthorized, 0);
        QCOMPARE(rig.row(first).retryCount, qint64(1));
        // The second row was tried in the same drain, which shows that the first 401 did not stop
        // it.
        QCOMPARE(rig.row(second).retryCount, qint64(1));

        ApiClient::setSessionToken(DemoShop::token());
        // Both rows have one failed attempt and wait backoffFor(1) = 1 s.
        rig.advance(1);
        rig.drain();
        QCOMPARE(rig.row(first).status, QStringLiteral("synced"));
        QCOMPARE(rig.row(second).status, QStringLiteral("synced"));
    }

    // Two immediate pushes side by side: the success that arrives after the other's failure
    // leaves the pause that failure set.
    void aSuccessKeepsAPauseSetWhileItWasOnItsWay_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("pauseSeconds"); // -1: auth pause
        QTest::newRow("429 Retry-After 7") << "429" << 7;
        QTest::newRow("server error") << "500" << 1;
        QTest::newRow("401") << "401" << -1;
    }
    // The slow push is answered 300 ms late and succeeds, the other is refused at once. When the
    // success arrives the pause is already set, and a success that simply cleared the engine's
    // state would wipe it out.
    void aSuccessKeepsAPauseSetWhileItWasOnItsWay()
    {
        QFETCH(QString, fault);
        QFETCH(int, pauseSeconds);
        SyncRig &rig = *m_rig;
        rig.client->setReceiveTimeout(5s);
        const qint64 slow = rig.addRow();
        const qint64 refused = rig.addRow();
        const QString refusedId = rig.row(refused).offlineSyncId;
        FakeResponse failure = FakeResponse::error(fault.toInt(), QStringLiteral("NO"), QStringLiteral("no"));
        // Sent with each of the three statuses, but it sets the wait only for the 429; the 500
        // still pauses for 1 s.
        failure.withHeader("Retry-After", "7");
        rig.backend.on(QStringLiteral("POST"), kSync, [&rig, refusedId, failure](const RecordedRequest &request) {
            if (request.json().toObject().value(QStringLiteral("offlineSyncId")).toString() == refusedId)
                return failure;
            return rig.writes->handle(request, kSync).after(300);
        });
        const QDateTime start = rig.clock.now();
        // Both requests go out before either is awaited. The refused one is awaited first because
        // it ends first.
        QCoro::Task<void> first = rig.engine->pushImmediately(slow);
        QCoro::Task<void> second = rig.engine->pushImmediately(refused);
        awaitTask(std::move(second));
        awaitTask(std::move(first));
        QCOMPARE(rig.row(slow).status, QStringLiteral("synced"));
        QCOMPARE(rig.posts(), 2);

        if (pauseSeconds < 0) {
            QVERIFY(rig.engine->isAuthPaused());
            // An auth pause has no end time, so the timed checks below do not apply to it.
            return;
        }
        QCOMPARE(rig.engine->pausedUntil(), std::optional<QDateTime>(start.addSecs(pauseSeconds)));
        // For the 429 this is 6 of the 7 seconds; for the 500 it is 0, a check straight after the
        // failure.
        rig.advance(pauseSeconds - 1);
        rig.drain();
        // The push must respect the same pause as the drain.
        awaitTask(rig.engine->pushImmediately(refused));
        QCOMPARE(rig.posts(), 2);
        rig.advance(1);
        rig.backend.on(QStringLiteral("POST"), kSync,
                       [&rig](const RecordedRequest &request) { return rig.writes->handle(request, kSync); });
        rig.drain();
        // The slow row was marked as synced earlier, so only the refused one is left to go.
        QCOMPARE(rig.posts(), 3);
        QCOMPARE(rig.row(refused).status, QStringLiteral("synced"));
    }

    // Two requests of one session refused side by side sign out once.
    void twoUnauthorizedAnswersSignOutOnce()
    {
        SyncRig &rig = *m_rig;
        rig.backend.on(QStringLiteral("POST"), kSync,
                       FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), {}).after(50));
        const qint64 first = rig.addRow();
        const qint64 second = rig.addRow();
        QCoro::Task<void> a = rig.engine->pushImmediately(first);
        QCoro::Task<void> b = rig.engine->pushImmediately(second);
        awaitTask(std::move(a));
        awaitTask(std::move(b));
        QCOMPARE(rig.posts(), 2);
        QVERIFY(rig.engine->isAuthPaused());
        // Two answers, one sign-out: the second 401 belongs to a session that has already ended.
        QCOMPARE(rig.unauthorized, 1);
    }

    // A person pressing send-now, or the network coming back from none, drops the connection
    // back-off and sends at once; the server's own wait holds, and so does the back-off when
    // one network replaces another.
    void sendNowAndTheNetworkBackClearTheConnectionBackoff_data()
    {
        QTest::addColumn<QString>("pause");   // "connection" (6 failures), "retry-after", "maintenance"
        QTest::addColumn<QString>("trigger"); // "send-now", "online", "other-network"
        QTest::addColumn<bool>("sent");
        QTest::newRow("6 connection failures, send-now") << "connection" << "send-now" << true;
        QTest::newRow("6 connection failures, network back") << "connection" << "online" << true;
        QTest::newRow("6 connection failures, another network") << "connection" << "other-network" << false;
        QTest::newRow("Retry-After 60, send-now") << "retry-after" << "send-now" << false;
        QTest::newRow("Retry-After 60, network back") << "retry-after" << "online" << false;
        QTest::newRow("maintenance, send-now") << "maintenance" << "send-now" << false;
    }
    // Puts the engine into one of three pauses, makes the server well again, and then fires one
    // trigger. If the row stays where it is, only the pause can be the reason.
    void sendNowAndTheNetworkBackClearTheConnectionBackoff()
    {
        QFETCH(QString, pause);
        QFETCH(QString, trigger);
        QFETCH(bool, sent);
        SyncRig &rig = *m_rig;
        // The engine listens to the network only once it is started. The drain that comes with it
        // has to be over before the row is added.
        rig.engine->start();
        QTRY_VERIFY(!rig.engine->isDraining());
        const qint64 id = rig.addRow();
        if (pause == QLatin1String("connection")) {
            rig.backend.on(QStringLiteral("POST"), kSync, FakeResponse::dropped());
            // Before each further failure the pause of the one before has to pass: 1, 2, 4, 8 and
            // 16 s. The sixth failure then leaves a pause of 32 s, long enough to be noticed if it
            // is not cleared.
            for (int failures = 1; failures <= 6; ++failures) {
                if (failures > 1)
                    rig.advance(SyncEngine::backoffFor(failures - 1).count());
                rig.drain();
            }
            QCOMPARE(rig.engine->connectionFailures(), 6);
        } else if (pause == QLatin1String("retry-after")) {
            rig.backend.on(QStringLiteral("POST"), kSync,
                           FakeResponse::error(429, QStringLiteral("SLOW_DOWN"), {}).withHeader("Retry-After", "60"));
            rig.drain();
        } else {
            // A 503 with this code is the server asking for quiet, so it is expected to hold
            // against send-now as a Retry-After does, unlike the back-off after lost connections.
            rig.backend.on(QStringLiteral("POST"), kSync,
                           FakeResponse::error(503, QStringLiteral("MAINTENANCE_MODE"), QStringLiteral("Back soon")));
            rig.drain();
        }
        // An empty optional is less than any value, so this also fails if there is no pause at
        // all.
        QVERIFY(rig.engine->pausedUntil() > rig.clock.now());
        rig.backend.on(QStringLiteral("POST"), kSync,
                       [&rig](const RecordedRequest &request) { return rig.writes->handle(request, kSync); });
        const int posts = rig.posts();

        if (trigger == QLatin1String("send-now")) {
            rig.engine->sendNow(kStore);
        } else if (trigger == QLatin1String("online")) {
            // Coming back from none is what clears the back-off, so None has to be seen before
            // Wifi. The branch below goes to another network without that step.
            rig.connectivity.set({ConnectivityResult::None});
            rig.connectivity.set({ConnectivityResult::Wifi});
        } else {
            rig.connectivity.set({ConnectivityResult::Ethernet});
        }
        if (sent) {
            QTRY_COMPARE(rig.row(id).status, QStringLiteral("synced"));
            // One post more: the cleared pause starts a single drain.
            QCOMPARE(rig.posts(), posts + 1);
            QCOMPARE(rig.engine->connectionFailures(), 0);
        } else {
            QTest::qWait(100);
            QCOMPARE(rig.posts(), posts);
            QCOMPARE(rig.row(id).status, QStringLiteral("pending"));
        }
    }

    // The tenth refusal gives the row up: it is reported once, naming the row, never its
    // payload; send-now with the store puts it back and it goes once.
    void aGivenUpRowIsReportedOnceAndSentAgainOnRequest()
    {
        SyncRig &rig = *m_rig;
        ReportedErrors reported;
        rig.backend.on(QStringLiteral("POST"), kSync, FakeResponse::error(400, QStringLiteral("BAD"), {}));
        // The payload holds a customer's phone number so that the test can check that it does not
        // get into the error report.
        const qint64 id = rig.addRow(kStore, kSync,
                                     OrderedJson::object({{QStringLiteral("items"), OrderedJson::array()},
                                                          {QStringLiteral("customerPhone"), QStringLiteral("01711000000")}}));
        const qint64 otherStore = rig.addRow(QStringLiteral("st-other"));
        // Ten drains, each followed by the wait that its refusal caused, 1, 2, 4 s and so on up to
        // 300 s, so both rows are due every time.
        for (qint64 attempts = 0; attempts < 10; ++attempts) {
            rig.drain();
            rig.advance(SyncEngine::backoffFor(attempts + 1).count());
        }
        QTRY_COMPARE(rig.row(id).status, QStringLiteral("failed"));
        QTRY_COMPARE(rig.row(otherStore).status, QStringLiteral("failed"));
        // A further drain must not report the rows again, as they are no longer among those it
        // tries.
        rig.drain();
        QTest::qWait(50);
        const QStringList given = reported.errors.filter(QStringLiteral("kept as failed"));
        QCOMPARE(given.size(), 2);
        QCOMPARE(reported.contexts.filter(QStringLiteral("SyncEngine.failed")).size(), 2);
        // The comma after the number keeps row 1 from matching row 10. If nothing matches,
        // value(0) gives an empty text and the check below fails.
        const QString text = given.filter(QStringLiteral("row %1,").arg(id)).value(0);
        QVERIFY2(text.contains(QStringLiteral("kind sale, endpoint /sync, last status 400")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("01711000000")));
        // The report names the row by its local id and leaves out the id the server knows it by.
        QVERIFY(!text.contains(rig.row(id).offlineSyncId));

        rig.backend.on(QStringLiteral("POST"), kSync,
                       [&rig](const RecordedRequest &request) { return rig.writes->handle(request, kSync); });
        // Puts the store's failed rows back to pending and sends them, without waiting for a
        // back-off.
        rig.engine->sendNow(kStore);
        QTRY_COMPARE(rig.row(id).status, QStringLiteral("synced"));
        QCOMPARE(rig.writes->deliveries(), 1);
        // Only the store asked for: the other store's row stays given up.
        QCOMPARE(rig.row(otherStore).status, QStringLiteral("failed"));
    }

    // Listeners of the counter read the new delta; the same delta again notifies the counter
    // only.
    // A file that turns out damaged (at open, or only in a query of the catalogue) is moved
    // aside whole and a new one started: what the outbox still held is carried over with its
    // ids, each pending sale reaches the server once, and selling goes on.
    void aDamagedDatabaseIsSetAsideAndItsSalesDeliveredOnce_data()
    {
        QTest::addColumn<bool>("header");
        QTest::newRow("a catalogue page damaged") << false;
        QTest::newRow("not a database any more") << true;
    }
    // Fills a database with one delivered and two pending sales and a catalogue, closes it,
    // overwrites part of the file, and opens it again. It then checks the file set aside, what was
    // carried over, and that the server got each sale once.
    void aDamagedDatabaseIsSetAsideAndItsSalesDeliveredOnce()
    {
        QFETCH(bool, header);
        SyncRig &rig = *m_rig;
        const qint64 sent = rig.addRow();
        rig.drain();
        const qint64 first = rig.addRow();
        const qint64 second = rig.addRow();
        const QString firstSyncId = rig.row(first).offlineSyncId;
        QList<OrderedJson> products;
        // A hundred names of 300 letters need far more than one page, so the catalogue is a tree
        // of several pages and the damage to its root stays away from the outbox.
        for (int i = 0; i < 100; ++i)
            products.append(OrderedJson::object({{QStringLiteral("id"), QStringLiteral("p-%1").arg(i)},
                                                 {QStringLiteral("name"), QString(300, QLatin1Char('n'))}}));
        awaitTask(rig.db->saveProductCache(kStore, products, std::nullopt));
        const QString path = rig.db->filePath();
        // The engine goes before the database it works on. With both gone the file is closed and
        // its bytes can be changed from outside.
        rig.engine.reset();
        rig.db.reset();

        qint64 offset = 0;
        qint64 length = 100; // the header
        if (!header) {
            SqliteConnection look(path);
            length = look.queryInt("PRAGMA page_size");
            // SQLite counts pages from 1, so the first page starts at byte 0. With pages of 4096
            // bytes, root page 5 starts at (5 - 1) × 4096 = 16384.
            offset = (look.queryInt("SELECT rootpage FROM sqlite_master WHERE name = 'product_cache_items'") - 1) *
                     length;
        }
        QByteArray damaged;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(offset));
            file.write(QByteArray(length, '\x5a'));
            // Reads the whole file back after the damage, to compare it byte for byte with the
            // copy that is set aside.
            QVERIFY(file.seek(0));
            damaged = file.readAll();
        }

        ReportedErrors reported;
        rig.open();
        // Connected before the first query, because the damage may come to light only there.
        QSignalSpy setAside(rig.db.get(), &AppDatabase::fileSetAside);
        // Either outcome is accepted: a file already replaced at opening lets the query run, one
        // whose damage is found by the query makes it throw. In the second case the error must say
        // that the file is damaged.
        try {
            awaitTask(rig.db->loadProductCache(kStore));
        } catch (const DatabaseError &e) {
            QVERIFY(e.isFileDamaged()); // the query that found it fails; what follows uses the new file
        }
        QTRY_COMPARE(setAside.size(), 1);
        const QString aside = setAside.first().at(0).toString();
        QVERIFY(aside.startsWith(path + QStringLiteral(".damaged-")));
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        QVERIFY(reported.anyContext(QStringLiteral("AppDatabase.open")));
        // The catalogue is not carried over, so the new file has nothing cached for the store.
        QCOMPARE(awaitTask(rig.db->loadProductCache(kStore)), std::nullopt);

        // Without its header the file cannot be read as a database, so no row can be saved. With
        // only the catalogue damaged all 3 outbox rows come across, the delivered one included.
        const int carried = header ? 0 : 3;
        QCOMPARE(setAside.first().at(1).toInt(), carried);
        QCOMPARE(rig.pending(), header ? 0 : 2);
        if (!header) {
            QCOMPARE(rig.row(sent).status, QStringLiteral("synced"));
            // The same id as before the damage: under a new one the server would take a resent
            // sale for another sale.
            QCOMPARE(rig.row(first).offlineSyncId, firstSyncId);
            QCOMPARE(rig.row(second).status, QStringLiteral("pending"));
        }

        // Selling goes on in the new file, under an id no carried row holds.
        const qint64 next = rig.addRow();
        QVERIFY(next > (header ? 0 : second));
        rig.drain();
        QCOMPARE(rig.pending(), 0);
        QHash<QString, int> postsPerSale;
        // Counts the posts under each sale's id, over the old file and the new.
        for (const RecordedRequest &request : rig.backend.requestsTo(QStringLiteral("POST"), kSync))
            ++postsPerSale[request.json().toObject().value(QStringLiteral("offlineSyncId")).toString()];
        // With the header gone only the first and the last sale were sent, which makes 2;
        // otherwise the two carried ones come on top, which makes 4.
        QCOMPARE(postsPerSale.size(), header ? 2 : 4);
        for (auto it = postsPerSale.cbegin(); it != postsPerSale.cend(); ++it)
            QCOMPARE(it.value(), 1);
    }

    // recordedCount rises with each publication, while lastRecordedChanged tells only of a
    // different value. A listener that must see each sale, two equal ones included, has to follow
    // the counter.
    void publishRecorded()
    {
        SyncEngine &engine = *m_rig->engine;
        const StockDelta delta{kStore, {{QStringLiteral("p1"), -2.0}}};
        QList<std::optional<StockDelta>> seen;
        // Reads the delta inside the signal handler, which proves that the value is set before the
        // counter announces it.
        connect(&engine, &SyncEngine::recordedCountChanged, this, [&] { seen.append(engine.lastRecorded()); });
        QSignalSpy changed(&engine, &SyncEngine::lastRecordedChanged);

        engine.publishRecorded(delta);
        engine.publishRecorded(delta);
        engine.publishRecorded(std::nullopt);

        QCOMPARE(engine.recordedCount(), 3);
        // Two changes: from nothing to the delta, and from the delta back to nothing. The equal
        // delta in between is silent.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(seen, (QList<std::optional<StockDelta>>{delta, delta, std::nullopt}));
        // Read through the property system, an empty optional has to come out as an invalid
        // QVariant and not as a default-made delta.
        QVERIFY(!engine.property("lastRecorded").isValid());
    }
};

QTEST_GUILESS_MAIN(TestSyncEngine)
#include "test_sync_engine.moc"
