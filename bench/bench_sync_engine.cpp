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
    // The machine's pace drifts (other work shares it), so each round measures the server
    // alone just before and just after the drain, half the requests each time, and compares
    // the drain with both; the median round is reported.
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

        QElapsedTimer timer;
        // The server alone: the same bodies posted one after the other, as the engine does.
        const auto postAlone = [&](const QString &prefix, int count) {
            freshServer();
            timer.start();
            for (int i = 0; i < count; ++i) {
                RequestOptions options;
                options.method = "POST";
                options.path = QStringLiteral("/sync");
                options.body = salePayload(syncId(prefix, i)).toJson();
                options.headers.set("x-store-id", kStore.toUtf8());
                awaitTask(client.request(std::move(options)));
            }
            return std::max<qint64>(timer.elapsed(), 1);
        };

        QList<double> aloneRates;
        QList<double> engineRates;
        QList<double> ratios;
        for (int round = 0; round < 5; ++round) {
            for (int i = 0; i < kRows; ++i) {
                const QString id = syncId(QStringLiteral("outbox%1").arg(round), i);
                awaitTask(db.enqueue(DateTime(QDateTime::currentDateTimeUtc()), QStringLiteral("/sync"),
                                     QStringLiteral("sale"), id, salePayload(id), 273, kStore));
            }
            const qint64 before = postAlone(QStringLiteral("before%1").arg(round), kRows / 2);
            freshServer();
            timer.start();
            awaitTask(engine.drain(), 600000);
            const qint64 drained = std::max<qint64>(timer.elapsed(), 1);
            QCOMPARE(awaitTask(db.pendingCount()), 0);
            QCOMPARE(writes->count(), kRows);
            const qint64 after = postAlone(QStringLiteral("after%1").arg(round), kRows - kRows / 2);

            aloneRates.append(kRows * 1000.0 / double(before + after));
            engineRates.append(kRows * 1000.0 / double(drained));
            ratios.append(engineRates.last() / aloneRates.last());
        }

        const double ratio = median(ratios);
        qInfo("fake back-end alone: %.0f requests/s; sync engine drain of %d queued sales: %.0f rows/s; median "
              "round %.0f %% (rounds: %s)",
              median(aloneRates), kRows, median(engineRates), 100.0 * ratio, qPrintable([&] {
                  QStringList parts;
                  for (double r : ratios)
                      parts.append(QString::number(qRound(100 * r)) + QLatin1Char('%'));
                  return parts.join(QStringLiteral(", "));
              }()));
        QVERIFY2(ratio >= 0.9, "the drain is slower than 90 % of the server's own rate");
        ApiClient::resetForTests();
    }
};

QTEST_GUILESS_MAIN(BenchSyncEngine)
#include "bench_sync_engine.moc"
