// A sale must reach the outbox, and the screens watching it, within a frame or two; and the
// first statement after start-up (which opens and checks the file) must not hold up the
// first screen, even on a till with a large cached catalogue.
#include "await_task.h"
#include "core/db/app_database.h"
#include "fixtures.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace tillora;
using namespace tillora::testing;

namespace {

OrderedJson product(int i)
{
    const QString id = QStringLiteral("p-%1").arg(i, 6, 10, QLatin1Char('0'));
    return OrderedJson::object({
        {QStringLiteral("id"), id},
        {QStringLiteral("storeId"), QStringLiteral("st-1")},
        {QStringLiteral("name"), QStringLiteral("Product %1").arg(i)},
        {QStringLiteral("sku"), QStringLiteral("SKU-%1").arg(i)},
        {QStringLiteral("barcode"), QStringLiteral("89%1").arg(i, 11, 10, QLatin1Char('0'))},
        {QStringLiteral("category"), QStringLiteral("Grocery")},
        {QStringLiteral("brand"), nullptr},
        {QStringLiteral("costPrice"), 80.0},
        {QStringLiteral("sellingPrice"), 100.0},
        {QStringLiteral("promoPrice"), nullptr},
        {QStringLiteral("promoStartsAt"), nullptr},
        {QStringLiteral("promoEndsAt"), nullptr},
        {QStringLiteral("stock"), 25.0},
        {QStringLiteral("lowStockThreshold"), 5},
        {QStringLiteral("unit"), QStringLiteral("pcs")},
        {QStringLiteral("isActive"), true},
        {QStringLiteral("createdAt"), QStringLiteral("2024-05-01T10:00:00.000Z")},
        {QStringLiteral("updatedAt"), QStringLiteral("2024-05-01T10:00:00.000Z")},
        {QStringLiteral("isCustomBarcode"), false},
        {QStringLiteral("isLooseGood"), false},
        {QStringLiteral("taxRate"), nullptr},
        {QStringLiteral("imageUrl"), nullptr},
    });
}

struct Figures {
    double p50 = 0;
    double p95 = 0;
    double max = 0;
};

Figures figuresOf(QList<double> millis)
{
    std::sort(millis.begin(), millis.end());
    const auto at = [&](double q) { return millis[qsizetype(q * double(millis.size() - 1))]; };
    return {at(0.5), at(0.95), millis.last()};
}

} // namespace

class BenchAppDatabase : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_catalogueFile;

private slots:
    void initTestCase()
    {
        m_catalogueFile = m_dir.filePath(QStringLiteral("catalogue.sqlite"));
        QList<OrderedJson> products;
        products.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            products.append(product(i));
        AppDatabase db(m_catalogueFile);
        awaitTask(db.saveProductCache(QStringLiteral("st-1"), products,
                                      ProductCursor{QStringLiteral("p-099999"), QStringLiteral("2024-05-01")}),
                  60000);
        for (int i = 0; i < 50; ++i)
            awaitTask(db.enqueue(DateTime(QDateTime::currentDateTimeUtc()), QStringLiteral("/sync"),
                                 QStringLiteral("sale"), QStringLiteral("seed-%1").arg(i), OrderedJson::object(), 1.0,
                                 QStringLiteral("st-1")));
    }

    // From the call of enqueue to the watching screen's callback (target: p95 at most 2 ms).
    void enqueueUntilTheWatchHearsOfIt()
    {
        QTemporaryDir dir;
        AppDatabase db(dir.filePath(QStringLiteral("outbox.sqlite")));
        int seen = -1;
        QEventLoop *waiting = nullptr;
        DbWatch watch = db.watchPendingOfKind(QStringLiteral("sale"), QStringLiteral("st-1"), this,
                                              [&](const QList<OutboxData> &rows) {
                                                  seen = int(rows.size());
                                                  if (waiting)
                                                      waiting->quit();
                                              });
        QTRY_COMPARE(seen, 0);
        int n = 0;
        const auto once = [&] {
            QEventLoop loop;
            waiting = &loop;
            const int expected = n + 1;
            QCoro::Task<qint64> task =
                db.enqueue(DateTime(QDateTime::currentDateTimeUtc()), QStringLiteral("/sync"), QStringLiteral("sale"),
                           QStringLiteral("s-%1").arg(n), OrderedJson::object({{QStringLiteral("total"), 10.0}}), 10.0,
                           QStringLiteral("st-1"));
            if (seen != expected)
                loop.exec();
            waiting = nullptr;
            n = expected;
            QCOMPARE(seen, n);
        };
        QList<double> millis;
        for (int i = 0; i < 300; ++i) {
            QElapsedTimer timer;
            timer.start();
            once();
            millis.append(double(timer.nsecsElapsed()) / 1e6);
        }
        const Figures f = figuresOf(millis);
        qInfo("enqueue + watch notification over %d writes: p50 %.3f ms, p95 %.3f ms, max %.3f ms", int(millis.size()),
              f.p50, f.p95, f.max);
        QBENCHMARK_ONCE
        {
            once();
        }
    }

    // A new AppDatabase on the existing file, until its first answer (target: 100 ms).
    void openAnExisting100000ProductDatabase()
    {
        QList<double> millis;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer timer;
            timer.start();
            AppDatabase db(m_catalogueFile);
            QCOMPARE(awaitTask(db.pendingCount()), 50);
            millis.append(double(timer.nsecsElapsed()) / 1e6);
        }
        const Figures f = figuresOf(millis);
        qInfo("open + first query, 100,000 cached products: p50 %.3f ms, p95 %.3f ms, max %.3f ms", f.p50, f.p95,
              f.max);
        QBENCHMARK_ONCE
        {
            AppDatabase db(m_catalogueFile);
            awaitTask(db.pendingCount());
        }
    }

    // For scale: the catalogue read and one stock patch after a sale (a whole-list rewrite).
    void catalogueReadAndStockPatch()
    {
        AppDatabase db(m_catalogueFile);
        QElapsedTimer timer;
        timer.start();
        const auto row = awaitTask(db.loadProductCache(QStringLiteral("st-1")));
        const double readMs = double(timer.nsecsElapsed()) / 1e6;
        QVERIFY(row);
        timer.restart();
        awaitTask(db.patchProductStock(QStringLiteral("st-1"), {{QStringLiteral("p-050000"), -1.0}}));
        const double patchMs = double(timer.nsecsElapsed()) / 1e6;
        qInfo("100,000 products (%lld MB): load %.1f ms, stock patch %.1f ms", qint64(row->payloadJson.size() >> 20),
              readMs, patchMs);
        QBENCHMARK_ONCE
        {
            awaitTask(db.patchProductStock(QStringLiteral("st-1"), {{QStringLiteral("p-050000"), -1.0}}));
        }
    }
};

QTEST_GUILESS_MAIN(BenchAppDatabase)
#include "bench_app_database.moc"
