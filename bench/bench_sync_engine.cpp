// Draining a long outbox (a till that was offline all day) must go at the pace of the server,
// not of the engine: 1,000 queued sales against the loopback fake back-end, compared with the
// fake back-end's own request rate for the same bodies, measured alone in the same run. The
// engine should reach at least 90 % of it.
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "platform_fakes.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/sync/sync_engine.h"
#include "domain/json_writer.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>

using namespace tillora;
using namespace tillora::testing;

namespace {

constexpr int kRows = 1000;
const QString kStore = QStringLiteral("st-demo-main");

OrderedJson salePayload(const QString &id)
{
    OrderedJson items = OrderedJson::array();
    for (int i = 0; i < 3; ++i)
        items.append(OrderedJson::object({{QStringLiteral("productId"), QStringLiteral("p-%1").arg(i)},
                                          {QStringLiteral("productName"), QStringLiteral("Product %1").arg(i)},
                                          {QStringLiteral("quantity"), 2},
                                          {QStringLiteral("unitPrice"), 45.5},
                                          {QStringLiteral("taxRate"), 0}}));
    return OrderedJson::object(
        {{QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
         {QStringLiteral("discount"), 0},
         {QStringLiteral("paymentDetails"),
          OrderedJson::object({{QStringLiteral("cashReceived"), 300}, {QStringLiteral("change"), 27}})},
         {QStringLiteral("items"), items},
         {QStringLiteral("taxMode"), QStringLiteral("none")},
         {QStringLiteral("offlineSyncId"), id}});
}

QString syncId(const QString &prefix, int i)
{
    return QStringLiteral("%1-%2").arg(prefix).arg(i);
}

} // namespace

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class BenchSyncEngine : public QObject {
    Q_OBJECT

private slots:
    // Three rounds, each the server alone and then the engine, so that both see the same
    // machine; the medians are compared.
    void drainThousandSales()
    {
        TempDataDir dir;
        FakeBackend backend;
        QVERIFY(backend.start());
        std::shared_ptr<DemoWrites> writes;
        // Each measurement starts with a server that holds nothing yet.
        const auto freshServer = [&] {
            backend.clearRequests();
            writes = seedDemoWrites(backend);
        };
        HttpClient client{QUrl(backend.baseUrl())};
        ApiClient::initialize(client, [] {});
        ApiClient::setSessionToken(DemoShop::token());
        AppDatabase db(dir.file(AppDatabase::kFileName));
        FakeConnectivityMonitor connectivity;
        FakeAppLifecycle lifecycle;
        ManualTimers timers;
        SyncEngine engine(db, client, connectivity, lifecycle, timers);

        QList<double> aloneRates;
        QList<double> engineRates;
        QElapsedTimer timer;
        for (int round = 0; round < 3; ++round) {
            // The server alone: the same bodies posted one after the other, as the engine does.
            freshServer();
            timer.start();
            for (int i = 0; i < kRows; ++i) {
                RequestOptions options;
                options.method = "POST";
                options.path = QStringLiteral("/sync");
                options.body = salePayload(syncId(QStringLiteral("alone%1").arg(round), i)).toJson();
                options.headers.set("x-store-id", kStore.toUtf8());
                awaitTask(client.request(std::move(options)));
            }
            aloneRates.append(kRows * 1000.0 / double(std::max<qint64>(timer.elapsed(), 1)));

            for (int i = 0; i < kRows; ++i) {
                const QString id = syncId(QStringLiteral("outbox%1").arg(round), i);
                awaitTask(db.enqueue(DateTime(QDateTime::currentDateTimeUtc()), QStringLiteral("/sync"),
                                     QStringLiteral("sale"), id, salePayload(id), 273, kStore));
            }
            freshServer();
            timer.restart();
            awaitTask(engine.drain(), 600000);
            engineRates.append(kRows * 1000.0 / double(std::max<qint64>(timer.elapsed(), 1)));
            QCOMPARE(awaitTask(db.pendingCount()), 0);
            QCOMPARE(writes->count(), kRows);
        }

        const double alone = median(aloneRates);
        const double drained = median(engineRates);
        qInfo("fake back-end alone: %.0f requests/s; sync engine drain: %.0f rows/s (%.0f %% of it); medians of 3 "
              "rounds of %d",
              alone, drained, 100.0 * drained / alone, kRows);
        QVERIFY2(drained >= 0.9 * alone, "the drain is slower than 90 % of the server's own rate");
        ApiClient::resetForTests();
    }
};

QTEST_GUILESS_MAIN(BenchSyncEngine)
#include "bench_sync_engine.moc"
