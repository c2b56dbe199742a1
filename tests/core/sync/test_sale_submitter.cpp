// The outbox submitter over a real database and sync engine against the demo shop's write
// endpoints: the stored copy and its id, the published stock change, the answers of the three
// submits, the row watch, and the delivery fault matrix (every sale recorded exactly once).
#include "sync_fixture.h"

#include "core/db/sqlite_connection.h"
#include "core/db/stored_json.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/stock_delta.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

// QTest keeps each data column in a QVariant, so addColumn and QFETCH on this type compile only
// once it is declared as a metatype.
Q_DECLARE_METATYPE(std::optional<tillora::StockDelta>)

namespace {

using Changes = QHash<QString, double>;

// One item of a payload. The name is constant because the stock change is worked out from
// productId and quantity alone.
OrderedJson line(const QString &productId, double quantity)
{
    return OrderedJson::object({{QStringLiteral("productId"), productId},
                                {QStringLiteral("productName"), QStringLiteral("Thing")},
                                {QStringLiteral("quantity"), quantity}});
}

// The order of the keys matters: the "appended" row of storedCopyCarriesNewId expects these four
// in this order with the id after them. The default item sells 2 of p-tea-200, which the tests
// meet again as a stock change of -2.
OrderedJson salePayload(QList<OrderedJson> items = {line(QStringLiteral("p-tea-200"), 2)})
{
    return OrderedJson::object({{QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
                                {QStringLiteral("discount"), 0},
                                {QStringLiteral("items"), OrderedJson::array(items)},
                                {QStringLiteral("taxMode"), QStringLiteral("none")}});
}

// Text that does not parse, or whose top level is not an object, gives an empty object here
// instead of an error.
QJsonObject object(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// Passes connections through to the back-end; the next answer can be cut off halfway
// through its body, after the back-end has handled the request: the rest never comes, and
// the connection goes silent until the client gives up on it. (A close right after the half
// body is no use here: Qt 6.4 often reports such a truncated answer as a success.)
class CuttingProxy : public QObject {
public:
    explicit CuttingProxy(quint16 backendPort) : m_backendPort(backendPort)
    {
        // Port 0 lets the system choose a free port; baseUrl() reads the chosen one back.
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Several connections may be waiting by the time the signal is handled, so the loop
            // takes them until none is left.
            while (QTcpSocket *client = m_server.nextPendingConnection())
                pipe(client);
        });
    }

    // The path is the one the client asks the back-end for, because the proxy forwards the request
    // bytes unchanged.
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(m_server.serverPort()); }
    // Set by the test and cleared by pipe() when the cut is made, so one answer is cut and the
    // repeated request gets its answer whole. While it is set, answers are held back until their
    // head has arrived.
    bool cutNextAnswer = false;
    // Lets a test prove that the cut took place, since a sale that went through untouched would
    // also end up recorded once.
    int cuts = 0;

private:
    // Joins one client connection to a back-end connection of its own. The client socket owns
    // everything: the back-end socket is its child, the answer buffer is deleted when it is
    // destroyed, and it deletes itself once the client disconnects.
    void pipe(QTcpSocket *client)
    {
        auto *backend = new QTcpSocket(client);
        // The answer may arrive in several pieces, so the bytes have to outlive a single readyRead
        // call; the lambda below gets the same buffer each time.
        auto *answer = new QByteArray;
        connect(client, &QObject::destroyed, [answer] { delete answer; });
        backend->connectToHost(QHostAddress::LocalHost, m_backendPort);
        connect(client, &QTcpSocket::readyRead, backend, [client, backend] { backend->write(client->readAll()); });
        // Sends on whatever the client socket still holds unread when the back-end connection
        // comes up; readAll gives nothing if the handler above has already taken it.
        connect(backend, &QTcpSocket::connected, backend, [client, backend] { backend->write(client->readAll()); });
        connect(backend, &QTcpSocket::readyRead, client, [this, client, backend, answer] {
            if (!cutNextAnswer) {
                client->write(backend->readAll());
                return;
            }
            // Nothing is passed on while the head is incomplete. Each further piece is appended
            // and the search runs again over all that has arrived.
            answer->append(backend->readAll());
            const qsizetype headEnd = answer->indexOf("\r\n\r\n");
            // Header names may come in any letter case. Lower-casing keeps the length, so the
            // position found in the copy is also right in the original.
            const qsizetype lengthAt = answer->toLower().indexOf("content-length:");
            if (headEnd < 0 || lengthAt < 0)
                return;
            // "content-length:" is 15 characters long, so the number lies between that point and
            // the end of its line; trimmed() drops the space after the colon.
            const qsizetype length =
                answer->mid(lengthAt + 15, answer->indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
            cutNextAnswer = false;
            ++cuts;
            // The 4 is the blank line that ends the head. With the head ending at byte 100 and a
            // body of 40 bytes, 100 + 4 + 20 = 124 bytes go out, and the client goes on waiting
            // for the other 20.
            client->write(answer->left(headEnd + 4 + length / 2));
            backend->abort(); // the rest never comes; the client's side stays open, silent
        });
        // After a cut this comes when the client gives up waiting; it frees the socket together
        // with its back-end child and the buffer.
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
    }

    QTcpServer m_server;
    quint16 m_backendPort;
};

} // namespace

class TestSaleSubmitter : public QObject {
    Q_OBJECT

    std::unique_ptr<SyncRig> m_rig;
    // Built from the rig's database and engine, so it has to go before them: it is declared after
    // m_rig, and both cleanup() and recreate() reset it first.
    std::unique_ptr<SaleSubmitter> m_submitter;

    // Made on first use, so a test can set up the rig beforehand, and the first call after
    // recreate() builds a submitter on the new database and engine.
    SaleSubmitter &submitter()
    {
        if (!m_submitter)
            m_submitter = std::make_unique<SaleSubmitter>(*m_rig->db, *m_rig->engine, SaleSubmitter::newOfflineSyncId,
                                                          m_rig->clock);
        return *m_submitter;
    }

    // The app's objects gone and made again over the same database file.
    void recreate()
    {
        m_submitter.reset();
        m_rig->open();
    }

private slots:
    // QTest calls this before every data row, not just once per test, so row ids, server receipts
    // and the engine's counters start afresh each time.
    void init() { m_rig = std::make_unique<SyncRig>(); }
    void cleanup()
    {
        m_submitter.reset();
        m_rig.reset();
    }

    // A sale takes its quantities off the stock and a purchase adds them. An empty change and no
    // change at all are different answers: a known kind without usable items gives a delta for the
    // store with nothing in it, an unknown kind gives no delta.
    void stockDelta_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<std::optional<StockDelta>>("expected");
        const QString s = QStringLiteral("st-1");
        // Only the first two items count: 2 + 1.5 = 3.5, taken off as -3.5. Skipped are an empty
        // id, a missing id, a quantity given as text, an id given as a number, and two entries
        // that are not objects.
        QTest::newRow("sale sums lines, skips bad ones")
            << "sale"
            << QByteArray(R"({"items":[{"productId":"p1","quantity":2},{"productId":"p1","quantity":1.5},)"
                          R"({"productId":"","quantity":3},{"quantity":4},{"productId":"p2","quantity":"5"},)"
                          R"({"productId":7,"quantity":1},"p3",null]})")
            << std::optional<StockDelta>(StockDelta{s, Changes{{QStringLiteral("p1"), -3.5}}});
        QTest::newRow("purchase adds") << "purchase"
                                       << QByteArray(R"({"items":[{"productId":"p1","quantity":4},)"
                                                     R"({"productId":"p2","quantity":0.25}]})")
                                       << std::optional<StockDelta>(StockDelta{
                                              s, Changes{{QStringLiteral("p1"), 4}, {QStringLiteral("p2"), 0.25}}});
        // 2 and -2 add up to 0, yet the product keeps its entry, so a listener still learns that
        // it was touched.
        QTest::newRow("lines that cancel out stay")
            << "sale"
            << QByteArray(R"({"items":[{"productId":"p1","quantity":2},)"
                          R"({"productId":"p1","quantity":-2}]})")
            << std::optional<StockDelta>(StockDelta{s, Changes{{QStringLiteral("p1"), 0}}});
        QTest::newRow("items not a list")
            << "sale" << QByteArray(R"({"items":{"productId":"p1"}})") << std::optional<StockDelta>(StockDelta{s, {}});
        QTest::newRow("no items") << "purchase" << QByteArray("{}") << std::optional<StockDelta>(StockDelta{s, {}});
        // The item is well formed and would count in a purchase; it is the kind that makes the
        // change empty.
        QTest::newRow("expense is empty") << "expense" << QByteArray(R"({"items":[{"productId":"p1","quantity":2}]})")
                                          << std::optional<StockDelta>(StockDelta{s, {}});
        QTest::newRow("other kind") << "refund" << QByteArray(R"({"items":[]})") << std::optional<StockDelta>();
    }
    void stockDelta()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, payload);
        QFETCH(std::optional<StockDelta>, expected);
        QCOMPARE(stockDeltaForPayload(kind, object(payload), QStringLiteral("st-1")), expected);
    }

    // The stored copy gets a fresh lower-case UUID v4 under "offlineSyncId": in the caller's
    // place for the key when it had one, else last. The caller's payload is left as it was.
    void storedCopyCarriesNewId_data()
    {
        QTest::addColumn<bool>("callerHasId");
        QTest::addColumn<QString>("keyOrder");
        QTest::newRow("appended") << false << "paymentMethod,discount,items,taxMode,offlineSyncId";
        QTest::newRow("kept in place") << true << "paymentMethod,offlineSyncId,discount,items,taxMode";
    }
    void storedCopyCarriesNewId()
    {
        QFETCH(bool, callerHasId);
        QFETCH(QString, keyOrder);
        // Delivery plays no part in this test, and no check below looks at the row's status.
        m_rig->connectivity.set({ConnectivityResult::None});
        OrderedJson payload = salePayload();
        if (callerHasId) {
            // "mine" must not survive: the key stays in second place, but its value has to be the
            // newly made id.
            payload = OrderedJson::object({{QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
                                           {QStringLiteral("offlineSyncId"), QStringLiteral("mine")},
                                           {QStringLiteral("discount"), 0},
                                           {QStringLiteral("items"), OrderedJson::array()},
                                           {QStringLiteral("taxMode"), QStringLiteral("none")}});
        }
        // Taken before the submit, so that the comparison below catches a change made to the
        // caller's own object.
        const QByteArray before = payload.toJson();

        const SaleSubmitResult result = awaitTask(submitter().submit(payload, kStore, 90));

        const OutboxData row = m_rig->row(result.rowId);
        // The third group must start with 4, the version, and the fourth with 8, 9, a or b, the
        // variant; capital letters do not match.
        static const QRegularExpression uuidV4(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        QVERIFY2(uuidV4.match(row.offlineSyncId).hasMatch(), qPrintable(row.offlineSyncId));
        // Parsed into an ordered object on purpose: QJsonObject sorts its keys, which would hide
        // where the id was put.
        const std::optional<OrderedJson> stored = StoredJson::parse(row.payloadJson.toUtf8());
        QVERIFY(stored);
        QCOMPARE(stored->keys().join(QLatin1Char(',')), keyOrder);
        // The id is held twice, in the row's own column and inside the payload that is sent. The
        // server recognises a sale by the one in the payload, so the two must agree.
        QCOMPARE(stored->value(QStringLiteral("offlineSyncId")).toJsonValue().toString(), row.offlineSyncId);
        QCOMPARE(payload.toJson(), before);
        QCOMPARE(row.kind, QStringLiteral("sale"));
        QCOMPARE(row.endpoint, QStringLiteral("/sync"));
        QCOMPARE(row.storeId, kStore);
        QCOMPARE(row.totalAmount, 90.0);
        QCOMPARE(row.createdAt, DateTime(m_rig->clock.now()));
        // Waits until the submit's background delivery is over, so that it is not still running
        // when cleanup() takes the rig apart.
        awaitTask(awaited(*result.delivered));
    }

    // Offline: the provisional receipt at once, delivered false, the row waits; once the
    // engine delivers it, the watch shows the server's receipt.
    void offlineSaleThenDelivered()
    {
        SyncRig &rig = *m_rig;
        rig.connectivity.set({ConnectivityResult::None});
        // Reporting no network holds back the immediate push but not the drain that the submit
        // starts, so the server has to fail as well for the row to stay pending.
        rig.backend.on(QStringLiteral("POST"), QStringLiteral("/sync"), FakeResponse::dropped());

        const SaleSubmitResult result = awaitTask(submitter().submit(salePayload(), kStore, 300));
        // The provisional receipt is T followed by the row id, so row 1 gives T1.
        QCOMPARE(result.receipt, QStringLiteral("T%1").arg(result.rowId));
        QVERIFY(result.pending);
        QVERIFY(result.delivered);
        // The stock change is published when the sale is stored, long before any server has seen
        // it.
        QCOMPARE(rig.engine->recordedCount(), 1);
        QCOMPARE(rig.engine->lastRecorded(),
                 std::optional<StockDelta>(StockDelta{kStore, Changes{{QStringLiteral("p-tea-200"), -2}}}));

        QList<SaleSubmitResult> seen;
        // The first call brings the row as it stands and comes through the event loop, hence the
        // wait for it below. Its results carry no delivered task; only submit() hands one out.
        const DbWatch watch =
            submitter().watch(result.rowId, this, [&seen](const SaleSubmitResult &r) { seen.append(r); });
        QVERIFY(!awaitTask(awaited(*result.delivered)));
        QCOMPARE(rig.row(result.rowId).status, QStringLiteral("pending"));
        QTRY_COMPARE(seen.size(), 1);
        QCOMPARE(seen[0].receipt, result.receipt);
        QVERIFY(seen[0].pending);
        QVERIFY(!seen[0].delivered);

        // Other writes to the outbox do not repeat an unchanged row.
        rig.addRow();
        // That nothing happens can only be shown by giving the event loop time in which a second
        // report would arrive.
        QTest::qWait(50);
        QCOMPARE(seen.size(), 1);

        // Puts the recording endpoints in place of the dropped connection set above.
        rig.writes = seedDemoWrites(rig.backend);
        QTRY_VERIFY(!rig.engine->isDraining()); // the drain the submit started, paused after the drop
        // One failed connection pauses the engine for backoffFor(1) = 1 s, so a drain before this
        // step would send nothing.
        rig.advance(1);
        rig.drain();
        QTRY_COMPARE(seen.size(), 2);
        QCOMPARE(seen[1].receipt, rig.writes->find(rig.row(result.rowId).offlineSyncId)->receiptNumber);
        QVERIFY(!seen[1].pending);
    }

    void onlineSaleAnswers_data()
    {
        QTest::addColumn<bool>("withReceipt");
        QTest::newRow("with a receipt number") << true;
        QTest::newRow("without one") << false;
    }
    void onlineSaleAnswers()
    {
        QFETCH(bool, withReceipt);
        if (!withReceipt)
            m_rig->backend.on(QStringLiteral("POST"), QStringLiteral("/sync"), FakeResponse::json(201, QJsonObject{}));
        const SaleSubmitResult result = awaitTask(submitter().submit(salePayload(), kStore, 300));
        // Pending even with the server reachable: submit() answers as soon as the row is stored,
        // and only the delivered task tells how the sending went.
        QVERIFY(result.pending);
        QVERIFY(awaitTask(awaited(*result.delivered)));

        std::optional<SaleSubmitResult> seen;
        const DbWatch watch = submitter().watch(result.rowId, this, [&seen](const SaleSubmitResult &r) { seen = r; });
        QTRY_VERIFY(seen);
        QVERIFY(!seen->pending);
        // S-1001 is the first receipt a fresh demo shop gives out. An answer without a receipt
        // number still delivers the row, and the watch goes on showing the provisional one.
        QCOMPARE(seen->receipt, withReceipt ? QStringLiteral("S-1001") : result.receipt);
        QCOMPARE(m_rig->engine->syncedCount(), 1);
    }

    // Purchases and expenses wait for the immediate attempt and say whether they are queued.
    void writesReportQueued_data()
    {
        QTest::addColumn<bool>("purchase");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("queued");
        QTest::newRow("purchase online") << true << true << false;
        QTest::newRow("purchase offline") << true << false << true;
        QTest::newRow("expense online") << false << true << false;
        QTest::newRow("expense offline") << false << false << true;
    }
    void writesReportQueued()
    {
        QFETCH(bool, purchase);
        QFETCH(bool, online);
        QFETCH(bool, queued);
        SyncRig &rig = *m_rig;
        if (!online) {
            rig.connectivity.set({ConnectivityResult::None});
            // The drain the push starts meets no server either.
            rig.client->setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:9/api")));
        }
        const OrderedJson payload =
            OrderedJson::object({{QStringLiteral("items"), OrderedJson::array({line(QStringLiteral("p1"), 3)})}});
        const WriteSubmitResult result = awaitTask(purchase ? submitter().submitPurchase(payload, kStore, 40)
                                                            : submitter().submitExpense(payload, kStore, 40));
        QCOMPARE(result.queued, queued);

        // Of use in the offline cases only, where the row is still there to look at. Online it has
        // been delivered, so the endpoint is checked on the server's side instead.
        const QList<OutboxData> rows = awaitTask(rig.db->unsentRows());
        const QString endpoint = purchase ? QStringLiteral("/stock-purchases") : QStringLiteral("/expenses");
        QCOMPARE(rig.posts(endpoint), online ? 1 : 0);
        if (online)
            QCOMPARE(rig.writes->writes().value(0).endpoint, endpoint);
        else
            QCOMPARE(rows.value(0).kind, purchase ? QStringLiteral("purchase") : QStringLiteral("expense"));
        QCOMPARE(rig.engine->recordedCount(), 1);
        // The expense carries the same item line as the purchase and must still leave the stock
        // alone.
        const Changes expected = purchase ? Changes{{QStringLiteral("p1"), 3}} : Changes{};
        QCOMPARE(rig.engine->lastRecorded()->changes, expected);
    }

    // Nothing stored, nothing published: the call fails.
    void storeFailureFailsTheSubmit()
    {
        SyncRig &rig = *m_rig;
        // An array has no place for the id key, so the call is refused before a row is written.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, awaitTask(submitter().submit(OrderedJson::array(), kStore, 1)));
        rig.addRow();
        {
            // A second connection to the same file, closed at the end of the block before the
            // submitter writes again.
            SqliteConnection raw(rig.db->filePath());
            raw.exec("DROP TABLE sales_outbox");
        }
        QVERIFY_THROWS_EXCEPTION(std::exception, awaitTask(submitter().submitExpense(salePayload(), kStore, 1)));
        // Covers both failed calls: the change is published only after the row is stored, so stock
        // figures do not move for a sale that was not kept.
        QCOMPARE(rig.engine->recordedCount(), 0);
    }

    // Once the row is stored, a failure of the push (here the database breaking while the
    // server answers) is reported and answers queued: a repeated form would record twice.
    void failureAfterStoringAnswersQueued()
    {
        SyncRig &rig = *m_rig;
        ReportedErrors reported;
        const QString file = rig.db->filePath();
        // The request can only arrive once the row is stored. The handler then drops the table and
        // answers with success, so what fails is writing that answer down.
        rig.backend.on(QStringLiteral("POST"), QStringLiteral("/expenses"), [&rig, file](const RecordedRequest &r) {
            SqliteConnection raw(file);
            raw.exec("DROP TABLE sales_outbox");
            return rig.writes->handle(r, QStringLiteral("/expenses"));
        });
        const WriteSubmitResult result = awaitTask(submitter().submitExpense(salePayload(), kStore, 12));
        QVERIFY(result.queued);
        QVERIFY(reported.anyContext(QStringLiteral("SaleSubmitter")));
        QCOMPARE(rig.engine->recordedCount(), 1);
    }

    // Each fault ends with the server holding the sale exactly once (by its offlineSyncId) and
    // nothing pending.
    void faultMatrix_data()
    {
        QTest::addColumn<QString>("fault");
        // The server's own count tells the two groups apart: 1 where the first attempt was refused
        // or not sent, 2 where the first was recorded but its answer was lost and the row went
        // again.
        QTest::addColumn<int>("answered"); // deliveries the server answered as recorded
        QTest::newRow("500 then 200") << "500" << 1;
        QTest::newRow("time-out after the server recorded it") << "timeout" << 2;
        QTest::newRow("connection dropped mid-body") << "cut" << 2;
        QTest::newRow("429 with retry-after") << "429" << 1;
        QTest::newRow("401 until the next login") << "401" << 1;
        QTest::newRow("app re-created before the send") << "recreate" << 1;
        QTest::newRow("app re-created while the send was on its way") << "recreate-in-flight" << 2;
    }
    void faultMatrix()
    {
        QFETCH(QString, fault);
        QFETCH(int, answered);
        SyncRig &rig = *m_rig;
        const QString sync = QStringLiteral("/sync");
        CuttingProxy proxy(rig.backend.port());
        if (fault == QLatin1String("500")) {
            rig.backend.enqueue(QStringLiteral("POST"), sync, FakeResponse::error(500, QStringLiteral("OOPS"), {}));
        } else if (fault == QLatin1String("timeout") || fault == QLatin1String("recreate-in-flight")) {
            bool first = true;
            // The flag is captured by value and the lambda is mutable, so the handler keeps its
            // own copy from one request to the next.
            rig.backend.on(QStringLiteral("POST"), sync, [&rig, first](const RecordedRequest &r) mutable {
                FakeResponse answer = rig.writes->handle(r, QStringLiteral("/sync"));
                if (first)
                    answer.after(1500); // recorded, but the answer comes too late
                first = false;
                return answer;
            });
        } else if (fault == QLatin1String("cut")) {
            rig.client->setBaseUrl(QUrl(proxy.baseUrl()));
            proxy.cutNextAnswer = true;
        } else if (fault == QLatin1String("429")) {
            // A queued answer is used for one request; the next one reaches the recording endpoint
            // again.
            rig.backend.enqueue(
                QStringLiteral("POST"), sync,
                FakeResponse::error(429, QStringLiteral("SLOW_DOWN"), {}).withHeader("Retry-After", "120"));
        } else if (fault == QLatin1String("401")) {
            ApiClient::setSessionToken(QStringLiteral("expired"));
        } else if (fault == QLatin1String("recreate")) {
            rig.connectivity.set({ConnectivityResult::None});
        }

        const SaleSubmitResult result = awaitTask(submitter().submit(salePayload(), kStore, 300));
        if (fault == QLatin1String("recreate"))
            recreate(); // at once: before anything was sent
        // Read after the possible re-creation, so it comes from the database file and not from the
        // old objects.
        const QString id = rig.row(result.rowId).offlineSyncId;

        if (fault == QLatin1String("recreate")) {
            QCOMPARE(rig.posts(), 0);
            rig.connectivity.set({ConnectivityResult::Wifi});
            rig.engine->start();
        } else if (fault == QLatin1String("recreate-in-flight")) {
            // By now the sale is recorded while its answer is still held back, which is the moment
            // the app has to disappear.
            QTRY_COMPARE(rig.writes->count(), 1);
            recreate(); // the answer never reaches anyone
            QTest::qWait(400);
            rig.engine->start();
        } else {
            QVERIFY(!awaitTask(awaited(*result.delivered)));
            QCOMPARE(rig.row(result.rowId).status, QStringLiteral("pending"));
            if (fault == QLatin1String("429")) {
                // One second short of the 120 the server asked for: the drain must still hold
                // back.
                rig.advance(119);
                rig.drain();
                QCOMPARE(rig.row(result.rowId).status, QStringLiteral("pending"));
                rig.advance(1);
            } else if (fault == QLatin1String("401")) {
                // Unlike a timed pause, the one after a 401 does not run out, not even after an
                // hour.
                rig.advance(3600);
                rig.drain();
                QCOMPARE(rig.row(result.rowId).status, QStringLiteral("pending"));
                // The new token has to be in place first, because resumeAfterLogin() sends the
                // waiting rows straight away.
                ApiClient::setSessionToken(DemoShop::token()); // signed in again
                rig.engine->resumeAfterLogin();
            } else {
                rig.advance(1); // the first connection pause
            }
            rig.drain();
        }

        QTRY_COMPARE(rig.pending(), 0);
        QCOMPARE(rig.row(result.rowId).status, QStringLiteral("synced"));
        // One sale held, however many deliveries it took; the line below counts those deliveries.
        QCOMPARE(rig.writes->count(), 1);
        QCOMPARE(rig.writes->deliveries(), answered);
        QVERIFY(rig.writes->find(id));
        QCOMPARE(rig.row(result.rowId).receiptNumber, std::optional<QString>(rig.writes->find(id)->receiptNumber));
        // Every attempt must carry the same id, since that is what lets the server see a repeat as
        // the same sale.
        for (const RecordedRequest &request : rig.backend.requestsTo(QStringLiteral("POST"), sync))
            QCOMPARE(request.json().toObject().value(QStringLiteral("offlineSyncId")).toString(), id);
        if (fault == QLatin1String("cut"))
            QCOMPARE(proxy.cuts, 1);
    }
};

// Runs the tests under a QCoreApplication: the sockets and timers need its event loop, but no
// display is needed.
QTEST_GUILESS_MAIN(TestSaleSubmitter)
#include "test_sale_submitter.moc"
