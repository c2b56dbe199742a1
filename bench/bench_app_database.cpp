// A sale must reach the outbox, and the screens watching it, within a frame or two; and the
// first statement after start-up (which opens and checks the file) must not hold up the
// first screen, even on a till with a large cached catalogue.
#include "await_task.h"
#include "core/db/app_database.h"
#include "core/db/sqlite_connection.h"
#include "fixtures.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The index alone decides a row's id, name, SKU and barcode, and the other fields are constant, so
// a rerun builds the same catalogue with rows of nearly equal length. For i = 42 the id is
// p-000042, the SKU SKU-42 and the barcode 89 followed by 00000000042, thirteen digits in all.
OrderedJson product(int i)
{
    // Zero-padding to six digits makes the ids sort as text in the order of i for the sizes used
    // here. The stock patch test rebuilds an id with the same pattern, so the two must change
    // together.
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

// The process's own write counter, as the kernel keeps it: bytes handed to write() (wchar;
// write_bytes is what reached the storage, and stays 0 on a file system in memory).
struct IoCounters {
    qint64 written = 0;
    // The counter covers the whole process, so writes made on a database's own thread are
    // included, as is anything else the process writes meanwhile. One value means little alone;
    // callers sample before and after a step and subtract.
    static IoCounters now()
    {
        QFile io(QStringLiteral("/proc/self/io"));
        IoCounters counters;
        // Without a readable /proc both samples are 0 and so is their difference; the printed
        // ratio guards its divisor for that case.
        if (!io.open(QIODevice::ReadOnly))
            return counters;
        for (const QByteArray &line : io.readAll().split('\n')) {
            // The label is six characters long, so mid(6) leaves the padded number, which is
            // trimmed before it is parsed.
            if (line.startsWith("wchar:"))
                counters.written = line.mid(6).trimmed().toLongLong();
        }
        return counters;
    }
};

// Carries no unit: the stock patch test fills it with milliseconds and also with bytes.
struct Figures {
    double p50 = 0;
    double p95 = 0;
    double max = 0;
};

// Takes the list by value because it sorts it, which leaves the caller's samples in the order they
// were measured. The list must hold at least one sample, since both the index and last() need an
// element.
Figures figuresOf(QList<double> millis)
{
    std::sort(millis.begin(), millis.end());
    // The rank is cut down to a whole index, with no interpolation. For 300 samples p95 is 0.95 *
    // 299 = 284.05, so index 284; for 20 samples it is index 18, the second slowest.
    const auto at = [&](double q) { return millis[qsizetype(q * double(millis.size() - 1))]; };
    return {at(0.5), at(0.95), millis.last()};
}

} // namespace

// QtTest calls initTestCase first and then the other private slots in the order they are declared.
// The large catalogue is built once and shared by the tests that open and read it; the tests that
// write make a temporary directory of their own, so the shared file keeps its seeded rows.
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
        // Local to this function, so it is gone before the first test and each test that uses the
        // file has to open it anew.
        AppDatabase db(m_catalogueFile);
        awaitTask(db.saveProductCache(QStringLiteral("st-1"), products,
                                      ProductCursor{QStringLiteral("p-099999"), QStringLiteral("2024-05-01")}),
                  60000);
        // These 50 unsent rows are what openAnExisting100000ProductDatabase expects pendingCount
        // to return; change the two numbers together.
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
        // No list has -1 rows, so this value tells "not called yet" from "called with an empty
        // outbox".
        int seen = -1;
        QEventLoop *waiting = nullptr;
        // The callback refers to seen and waiting, so the watch is declared after them and is
        // destroyed before them.
        DbWatch watch = db.watchPendingOfKind(QStringLiteral("sale"), QStringLiteral("st-1"), this,
                                              [&](const QList<OutboxData> &rows) {
                                                  seen = int(rows.size());
                                                  if (waiting)
                                                      waiting->quit();
                                              });
        // Lets the first notification, for the empty outbox, arrive before any timing; otherwise
        // it could be taken for the answer to the first write.
        QTRY_COMPARE(seen, 0);
        int n = 0;
        // One write and the wait for its notification. n counts the writes completed so far, so it
        // also makes each sync id unique and gives the row count the callback must report next.
        const auto once = [&] {
            QEventLoop loop;
            waiting = &loop;
            const int expected = n + 1;
            // Kept in a local and not awaited: what ends the measurement is the watch callback,
            // not the completion of the task.
            QCoro::Task<qint64> task =
                db.enqueue(DateTime(QDateTime::currentDateTimeUtc()), QStringLiteral("/sync"), QStringLiteral("sale"),
                           QStringLiteral("s-%1").arg(n), OrderedJson::object({{QStringLiteral("total"), 10.0}}), 10.0,
                           QStringLiteral("st-1"));
            // If the callback already ran inside enqueue, its quit() had no running loop to stop,
            // and exec() would then wait for a notification that is not coming.
            if (seen != expected)
                loop.exec();
            // The loop dies with this call, so a later callback must not find a pointer to it.
            waiting = nullptr;
            n = expected;
            // A failed QCOMPARE returns from this lambda only; the test is marked as failed but
            // the loop that called it goes on.
            QCOMPARE(seen, n);
        };
        QList<double> millis;
        for (int i = 0; i < 300; ++i) {
            QElapsedTimer timer;
            timer.start();
            once();
            // Nanoseconds divided by 1e6 keep the fraction of a millisecond: 1,500,000 ns becomes
            // 1.5.
            millis.append(double(timer.nsecsElapsed()) / 1e6);
        }
        const Figures f = figuresOf(millis);
        qInfo("enqueue + watch notification over %d writes: p50 %.3f ms, p95 %.3f ms, max %.3f ms", int(millis.size()),
              f.p50, f.p95, f.max);
        // One further write after the figures are taken, so QtTest's own report has a result too;
        // the distribution is in the line printed above.
        QBENCHMARK_ONCE
        {
            once();
        }
    }

    // A new AppDatabase on the existing file, until its first answer (target: 100 ms).
    // A sale enqueued until the watching screen hears of it, with none and with a thousand
    // unsent sales already waiting, beside a bare BEGIN IMMEDIATE + INSERT + COMMIT of the same
    // row with the same pragmas, in the same run (target: at most 1.3x the bare write, the same
    // with a long outbox as with an empty one).
    void enqueueBesideABareInsert()
    {
        // For an even count this takes the upper of the two middle values: with 150 samples, index
        // 75.
        const auto median = [](QList<double> values) {
            std::sort(values.begin(), values.end());
            return values[values.size() / 2];
        };
        const OrderedJson payload = OrderedJson::object(
            {{QStringLiteral("total"), 10.0}, {QStringLiteral("items"), QStringLiteral("x").repeated(400)}});
        // Turned into text once, outside the timing, so the bare insert pays for the database
        // write and not for building JSON.
        const QString payloadText = QString::fromUtf8(payload.toJson());
        QList<double> ratios;
        for (const int backlog : {0, 1000}) {
            QTemporaryDir dir;
            const QString bareFile = dir.filePath(QStringLiteral("bare.sqlite"));
            {
                AppDatabase schema(bareFile); // the same table, made as the app makes it
                // Constructing the object is not enough: the first statement opens the file.
                // Awaiting a count ensures the table exists before the bare connection inserts
                // into it.
                awaitTask(schema.pendingCount());
            }
            SqliteConnection bareDb(bareFile);
            bareDb.exec("PRAGMA busy_timeout = 5000");
            bareDb.exec("PRAGMA journal_mode = WAL");
            // In WAL mode FULL syncs the log at every commit, so each bare insert includes the
            // cost of reaching the disk. The setting belongs to the connection and has to be made
            // on this one.
            bareDb.exec("PRAGMA synchronous = FULL");

            AppDatabase db(dir.filePath(QStringLiteral("outbox.sqlite")));
            // Queued before the watch is registered and with the same payload as the timed rows,
            // so the backlog differs from them only in its ids.
            for (int i = 0; i < backlog; ++i)
                awaitTask(db.enqueue(DateTime(QDateTime::currentDateTimeUtc()), QStringLiteral("/sync"),
                                     QStringLiteral("sale"), QStringLiteral("old-%1").arg(i), payload, 10.0,
                                     QStringLiteral("st-1")));
            int seen = -1;
            QEventLoop *waiting = nullptr;
            DbWatch watch = db.watchPendingOfKind(QStringLiteral("sale"), QStringLiteral("st-1"), this,
                                                  [&](const QList<OutboxData> &rows) {
                                                      seen = int(rows.size());
                                                      if (waiting)
                                                          waiting->quit();
                                                  });
            QTRY_COMPARE(seen, backlog);
            QList<double> real;
            QList<double> bare;
            // Real and bare writes take turns, so a slow spell of the disk falls on both medians.
            // The outbox grows as it runs, from 0 to 150 rows or from 1000 to 1150, while the bare
            // table starts empty for either backlog.
            for (int i = 0; i < 150; ++i) {
                const int expected = seen + 1;
                QElapsedTimer timer;
                timer.start();
                QEventLoop loop;
                waiting = &loop;
                QCoro::Task<qint64> task = db.enqueue(DateTime(QDateTime::currentDateTimeUtc()), QStringLiteral("/sync"),
                                                      QStringLiteral("sale"), QStringLiteral("s-%1").arg(i), payload,
                                                      10.0, QStringLiteral("st-1"));
                if (seen != expected)
                    loop.exec();
                waiting = nullptr;
                real.append(double(timer.nsecsElapsed()) / 1e6);
                QCOMPARE(seen, expected);

                timer.restart();
                bareDb.exec("BEGIN IMMEDIATE");
                bareDb
                    .prepare("INSERT INTO sales_outbox (kind, endpoint, offline_sync_id, store_id, payload_json, "
                             "total_amount, created_at, status, retry_count) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)")
                    .bindAll(QStringLiteral("sale"), QStringLiteral("/sync"), QStringLiteral("b-%1").arg(i),
                             QStringLiteral("st-1"), payloadText, 10.0, QDateTime::currentSecsSinceEpoch(),
                             QStringLiteral("pending"), 0)
                    .run();
                bareDb.exec("COMMIT");
                bare.append(double(timer.nsecsElapsed()) / 1e6);
            }
            const double ratio = median(real) / median(bare);
            ratios.append(ratio);
            qInfo("enqueue until the watch hears of it, %4d unsent rows: p50 %.3f ms; bare insert and commit p50 %.3f ms; "
                  "ratio %.2f",
                  backlog, median(real), median(bare), ratio);
        }
        // The first entry is the empty outbox and the last the one with 1000 rows. Ratios of 1.20
        // and 1.26, for example, print 1.05: the backlog adds five percent.
        qInfo("enqueue ratio with 1000 unsent rows over none: %.2f", ratios.last() / ratios.first());
    }

    void openAnExisting100000ProductDatabase()
    {
        QList<double> millis;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer timer;
            timer.start();
            // Constructed inside the timed part, while its destruction comes after the sample is
            // taken, so closing the database is not counted.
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

    // For scale: the whole catalogue read.
    void catalogueRead()
    {
        AppDatabase db(m_catalogueFile);
        QElapsedTimer timer;
        timer.start();
        const auto row = awaitTask(db.loadProductCache(QStringLiteral("st-1")));
        const double readMs = double(timer.nsecsElapsed()) / 1e6;
        // Returns from the test when nothing was loaded, so the next line can read the payload.
        QVERIFY(row);
        // The shift divides by 1,048,576 and drops the remainder: 47,000,000 bytes print as 44.
        qInfo("100,000 products (%lld MB): load as one list %.1f ms", qint64(row->payloadJson.size() >> 20), readMs);
    }

    // A sale's stock patch writes its own product, whatever the size of the catalogue (target:
    // at most 64 KB written and 5 ms, flat from 1,000 to 100,000 products). The stock goes from
    // 10 to 9 and back, so the product's text changes length every time. Baseline in the same
    // run: bare SQLite updating one row of a product's size in a table of the same size, with
    // the same journal settings.
    void stockPatchCostsOneProduct()
    {
        for (const int size : {1000, 10000, 100000}) {
            QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("patch.sqlite"));
            AppDatabase db(file);
            QList<OrderedJson> products;
            products.reserve(size);
            for (int i = 0; i < size; ++i) {
                OrderedJson p = product(i);
                p.insert(QStringLiteral("stock"), 10.0);
                products.append(p);
            }
            awaitTask(db.saveProductCache(QStringLiteral("st-1"), products, std::nullopt), 120000);
            // The product in the middle of the catalogue: p-000500 of 1,000.
            const QString target = QStringLiteral("p-%1").arg(size / 2, 6, 10, QLatin1Char('0'));
            // This untimed patch also takes the stock from 10 to 9, which is where the timed
            // rounds start.
            awaitTask(db.patchProductStock(QStringLiteral("st-1"), {{target, -1.0}})); // opened and warm

            const int rounds = 40;
            QList<double> millis;
            QList<double> bytes;
            for (int r = 0; r < rounds; ++r) {
                const double change = r % 2 == 0 ? 1.0 : -1.0; // 9 -> 10 -> 9: the text length changes
                // Sampled before the timer starts, and read again after the time is recorded, so
                // reading /proc is not part of the measured time.
                const IoCounters before = IoCounters::now();
                QElapsedTimer timer;
                timer.start();
                awaitTask(db.patchProductStock(QStringLiteral("st-1"), {{target, change}}));
                millis.append(double(timer.nsecsElapsed()) / 1e6);
                bytes.append(double(IoCounters::now().written - before.written));
            }

            // The bare floor: one row of the same text updated in a table of as many rows.
            const QString bareFile = dir.filePath(QStringLiteral("bare.sqlite"));
            QList<double> bareMillis;
            QList<double> bareBytes;
            {
                SqliteConnection bare(bareFile);
                bare.exec("PRAGMA journal_mode = WAL");
                bare.exec("PRAGMA synchronous = FULL");
                bare.exec("CREATE TABLE t (k TEXT PRIMARY KEY, v TEXT NOT NULL)");
                // A single transaction for the whole fill; without it each insert would commit,
                // and sync, by itself.
                bare.exec("BEGIN");
                for (int i = 0; i < size; ++i)
                    bare.prepare("INSERT INTO t (k, v) VALUES (?1, ?2)")
                        .bindAll(QStringLiteral("p-%1").arg(i, 6, 10, QLatin1Char('0')), products.at(i).toJson())
                        .run();
                bare.exec("COMMIT");
                // Both texts are prepared before the rounds, so the timed part holds the update
                // and its commit but no JSON work.
                const QByteArray ten = products.at(size / 2).toJson();
                OrderedJson nine = products.at(size / 2);
                nine.insert(QStringLiteral("stock"), 9.0);
                const QByteArray nineText = nine.toJson();
                for (int r = 0; r < rounds; ++r) {
                    const IoCounters before = IoCounters::now();
                    QElapsedTimer timer;
                    timer.start();
                    bare.exec("BEGIN IMMEDIATE");
                    // The arguments follow the parameter numbers, not their order in the SQL: ?1
                    // is the key and ?2 the text. Even rounds write the stock of 10, odd rounds 9.
                    bare.prepare("UPDATE t SET v = ?2 WHERE k = ?1").bindAll(target, r % 2 ? nineText : ten).run();
                    bare.exec("COMMIT");
                    bareMillis.append(double(timer.nsecsElapsed()) / 1e6);
                    bareBytes.append(double(IoCounters::now().written - before.written));
                }
            }
            const Figures time = figuresOf(millis);
            const Figures written = figuresOf(bytes);
            const Figures bareTime = figuresOf(bareMillis);
            const Figures bareWritten = figuresOf(bareBytes);
            // The divisors have a lower bound, one byte and one microsecond, so a bare figure of 0
            // cannot cause a division by zero.
            qInfo("stock patch, %6d products: written p50 %.1f KB, max %.1f KB (bare %.1f / %.1f KB, ratio %.2f); "
                  "time p50 %.2f ms, max %.2f ms (bare %.2f / %.2f ms, ratio %.2f)",
                  size, written.p50 / 1024, written.max / 1024, bareWritten.p50 / 1024, bareWritten.max / 1024,
                  written.p50 / std::max(1.0, bareWritten.p50), time.p50, time.max, bareTime.p50, bareTime.max,
                  time.p50 / std::max(1e-3, bareTime.p50));
            // Judges the worst round, not the median, at each catalogue size. It comes after the
            // figures are printed, so they are there to read when it fails; the time target is
            // reported and not enforced.
            QVERIFY2(written.max <= 64 * 1024, "a stock patch wrote more than 64 KB");
        }
    }
};

// Runs the tests under a QCoreApplication, which gives them the event loop they wait in without
// needing a display.
QTEST_GUILESS_MAIN(BenchAppDatabase)
#include "bench_app_database.moc"
