// A large shop's catalogue read through the cached catalogue: the first read of a store (load,
// decode, index), then the reads screens repeat while the user types or scans.
// Targets over 100,000 cached products: first read at most 300 ms; later reads at most 20 ms
// for a 3-character search and at most 1 ms for a barcode.
#include "await_task.h"
#include "core/db/app_database.h"
#include "core/db/sqlite_connection.h"
#include "core/db/stored_json.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_pool.h"
#include "core/offline/stored_product_reader.h"
#include "fixtures.h"
#include "platform/preferences.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>

using namespace tillora;
using namespace tillora::testing;

namespace {

constexpr int kProducts = 100000;
const QString kStore = QStringLiteral("st-1");

Product product(int i)
{
    static const QStringList words{"Rice", "Black tea", "Bath soap", "Soybean oil", "Red lentils", "Eggs",
                                   "Milk", "Sugar",     "Flour",     "Biscuits",    "Noodles",     "Salt"};
    Product p;
    p.id = QStringLiteral("p-%1").arg(i, 6, 10, QLatin1Char('0'));
    p.storeId = kStore;
    p.name = QStringLiteral("%1 %2 g").arg(words.at(i % words.size())).arg(50 + i % 950);
    p.sku = QStringLiteral("SKU-%1").arg(i);
    p.barcode = QStringLiteral("89%1").arg(i, 11, 10, QLatin1Char('0'));
    p.category = QStringLiteral("Grocery");
    p.costPrice = 80;
    p.sellingPrice = 100;
    p.stock = i % 40;
    p.lowStockThreshold = 5;
    p.unit = QStringLiteral("pcs");
    p.isActive = true;
    p.createdAt = DateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    p.updatedAt = p.createdAt;
    return p;
}

struct Figures {
    double p50 = 0;
    double max = 0;
};

Figures figuresOf(QList<double> millis)
{
    std::sort(millis.begin(), millis.end());
    return {millis[millis.size() / 2], millis.last()};
}

template <typename F> Figures timed(int runs, F &&run)
{
    QList<double> millis;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        millis.append(double(timer.nsecsElapsed()) / 1e6);
    }
    return figuresOf(millis);
}

} // namespace

class BenchCachedProducts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;

private slots:
    void initTestCase()
    {
        Preferences::shared().setString(QStringLiteral("active_store_id"), kStore);
        m_file = m_dir.filePath(QStringLiteral("catalogue.sqlite"));
        QList<Product> products;
        products.reserve(kProducts);
        for (int i = 0; i < kProducts; ++i)
            products.append(product(i));
        AppDatabase db(m_file);
        awaitTask(db.saveProductCache(kStore, products, ProductCursor{QStringLiteral("p-099999"), QStringLiteral("u")}),
                  60000);
    }

    // A database opened anew each time, so nothing is decoded yet. Only the read is timed: in
    // the app the database is open long before, and closing it is not part of a read.
    void firstRead()
    {
        QList<double> millis;
        for (int run = 0; run < 5; ++run) {
            AppDatabase db(m_file);
            awaitTask(db.loadProductCursor(kStore), 30000); // opens the file
            QElapsedTimer timer;
            timer.start();
            const CatalogPage page = awaitTask(CachedProducts(&db).find(), 30000);
            millis.append(double(timer.nsecsElapsed()) / 1e6);
            QCOMPARE(page.total, kProducts);
        }
        const Figures f = figuresOf(millis);
        qInfo("first read (load, decode, index) of %d products: p50 %.1f ms, max %.1f ms", kProducts, f.p50, f.max);
        AppDatabase db(m_file);
        awaitTask(db.loadProductCursor(kStore), 30000);
        QBENCHMARK_ONCE
        {
            awaitTask(CachedProducts(&db).find(), 30000);
        }
    }

    // A sale's stock patch reaches the decoded catalogue in place: the next read is as quick as
    // any later read (target: at most 20 ms), not a new decode. Baseline: the same read with
    // no write before it.
    void readAfterAWrite()
    {
        AppDatabase db(m_file);
        CachedProducts catalog(&db);
        awaitTask(catalog.allProducts(), 30000);
        QList<double> patches;
        QList<double> reads;
        QList<double> bare;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer timer;
            timer.start();
            awaitTask(db.patchProductStock(kStore, {{QStringLiteral("p-050000"), i % 2 ? 1.0 : -1.0}}), 30000);
            patches.append(double(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            CatalogPage page = awaitTask(catalog.find(), 30000);
            reads.append(double(timer.nsecsElapsed()) / 1e6);
            QCOMPARE(page.total, kProducts);
            timer.restart();
            page = awaitTask(catalog.find(), 30000);
            bare.append(double(timer.nsecsElapsed()) / 1e6);
        }
        const Figures patch = figuresOf(patches);
        const Figures read = figuresOf(reads);
        const Figures baseline = figuresOf(bare);
        qInfo("stock patch (round trip) p50 %.2f ms, max %.2f ms; next find p50 %.2f ms, max %.2f ms; "
              "find without a write before it p50 %.2f ms (ratio %.2f)",
              patch.p50, patch.max, read.p50, read.max, baseline.p50, read.p50 / baseline.p50);
        QBENCHMARK_ONCE
        {
            awaitTask(catalog.find(), 30000);
        }
    }

    // Where the first read's time goes, step by step (medians).
    void phases()
    {
        AppDatabase db(m_file);
        const Figures row = timed(3, [&] { QVERIFY(awaitTask(db.loadProductCache(kStore), 30000)); });
        std::optional<QByteArray> text;
        const Figures load = timed(5, [&] { text = awaitTask(db.loadProductCachePayload(kStore), 30000); });
        const Figures split = timed(5, [&] { QVERIFY(splitStoredArray(*text)); });
        const int threads = QThread::idealThreadCount();
        DecodedProducts decoded;
        const Figures one = timed(3, [&] { decoded = decodeProductList(*text, 1); });
        const Figures many = timed(5, [&] { decoded = decodeProductList(*text, threads); });
        QCOMPARE(decoded.products.size(), kProducts);
        const Figures index = timed(5, [&] { CatalogPool pool(decoded.products, threads); });
        qInfo("%.1f MB of JSON; whole list as text p50 %.1f ms; catalogue bytes only %.1f ms, split %.1f ms, "
              "decode on 1 thread %.1f ms, on %d threads %.1f ms, index %.1f ms",
              double(text->size()) / 1e6, row.p50, load.p50, split.p50, one.p50, threads, many.p50, index.p50);
        // What the first read does now: the rows decoded while the database thread steps
        // through them (the read ends when the last row is handed over), then what is left.
        QList<double> stepping;
        QList<double> finishing;
        for (int run = 0; run < 5; ++run) {
            auto decoder = std::make_shared<ProductStreamDecoder>(threads);
            QElapsedTimer timer;
            timer.start();
            QVERIFY(awaitTask(db.readProductRows(
                                  kStore, [decoder](qsizetype rows) { decoder->expect(rows); },
                                  [decoder](QByteArrayView row) { decoder->add(row); }),
                              30000));
            stepping.append(double(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            QCOMPARE(decoder->finish().products.size(), kProducts);
            finishing.append(double(timer.nsecsElapsed()) / 1e6);
        }
        QList<double> counting;
        for (int run = 0; run < 5; ++run) {
            auto bytes = std::make_shared<qint64>(0);
            QElapsedTimer timer;
            timer.start();
            QVERIFY(awaitTask(db.readProductRows(kStore, [bytes](QByteArrayView row) { *bytes += row.size(); }), 30000));
            counting.append(double(timer.nsecsElapsed()) / 1e6);
        }
        qInfo("rows counted, stepped and decoded into their places p50 %.1f ms, then the last batches p50 %.1f ms; "
              "the same rows stepped through the database's job with nothing done to them p50 %.1f ms",
              figuresOf(stepping).p50, figuresOf(finishing).p50, figuresOf(counting).p50);
        // The bare floors in the same run: SQLite stepping over the same rows on its own
        // connection, and QJsonDocument parsing the same bytes.
        qint64 bytes = 0;
        const Figures bareRead = timed(5, [&] {
            SqliteConnection raw(m_file);
            SqliteStatement rows = raw.prepare("SELECT payload_json FROM product_cache_items WHERE store_id = ?1 "
                                               "ORDER BY position");
            rows.bindAll(kStore);
            bytes = 0;
            while (rows.step())
                bytes += rows.utf8View(0).size();
        });
        const Figures bareParse = timed(3, [&] { QVERIFY(QJsonDocument::fromJson(*text).isArray()); });
        qInfo("bare floors: SQLite reading the %lld bytes of rows %.1f ms, QJsonDocument parsing them %.1f ms",
              bytes, bareRead.p50, bareParse.p50);
        // The stored-text reader over the same list, and over one whose names are in Bengali
        // (every string then goes through the UTF-8 check), beside QJsonDocument on each.
        QByteArray bengali = *text;
        bengali.replace("\"Rice ", "\"\xe0\xa6\x9a\xe0\xa6\xbe\xe0\xa6\xb2 ");
        bengali.replace("\"Salt ", "\"\xe0\xa6\xb2\xe0\xa6\xac\xe0\xa6\xa3 ");
        bengali.replace("Grocery", "\xe0\xa6\xae\xe0\xa7\x81\xe0\xa6\xa6\xe0\xa6\xbf");
        const Figures storedSplit = timed(3, [&] { QVERIFY(StoredJson::splitArray(*text)); });
        const Figures storedParse = timed(3, [&] { QVERIFY(StoredJson::parse(*text)); });
        const Figures bengaliSplit = timed(3, [&] { QVERIFY(StoredJson::splitArray(bengali)); });
        const Figures bengaliParse = timed(3, [&] { QVERIFY(StoredJson::parse(bengali)); });
        const Figures bengaliBare = timed(3, [&] { QVERIFY(QJsonDocument::fromJson(bengali).isArray()); });
        qInfo("StoredJson split %.1f ms, parse %.1f ms (QJsonDocument %.1f ms, parse ratio %.2f); Bengali names: "
              "split %.1f ms, parse %.1f ms (QJsonDocument %.1f ms, parse ratio %.2f)",
              storedSplit.p50, storedParse.p50, bareParse.p50, storedParse.p50 / bareParse.p50, bengaliSplit.p50,
              bengaliParse.p50, bengaliBare.p50, bengaliParse.p50 / bengaliBare.p50);
    }

    void laterReads()
    {
        AppDatabase db(m_file);
        CachedProducts catalog(&db);
        awaitTask(catalog.allProducts(), 30000);

        const auto search = [&](const QString &text, int expectedAtLeast) {
            const Figures f = timed(20, [&] {
                CatalogFindOptions options;
                options.search = text;
                const CatalogPage page = awaitTask(catalog.find(options));
                QVERIFY(page.total >= expectedAtLeast);
            });
            qInfo("find, search \"%s\": p50 %.2f ms, max %.2f ms", qPrintable(text), f.p50, f.max);
        };
        search(QStringLiteral("tea"), kProducts / 12); // one product in twelve
        search(QStringLiteral("555"), 100);            // a number in names, SKUs and barcodes
        search(QStringLiteral("ice"), kProducts / 12); // inside a word
        search(QStringLiteral(" g "), kProducts);      // every product: the worst case

        const Figures quick = timed(20, [&] { QCOMPARE(awaitTask(catalog.search(QStringLiteral("soa"))).size(), 6); });
        qInfo("search (6 suggestions) \"soa\": p50 %.2f ms, max %.2f ms", quick.p50, quick.max);

        const Figures barcode =
            timed(200, [&] { QVERIFY(awaitTask(catalog.byBarcode(QStringLiteral("8900000054321")))); });
        qInfo("byBarcode: p50 %.3f ms, max %.3f ms", barcode.p50, barcode.max);

        const Figures plain = timed(20, [&] { QCOMPARE(awaitTask(catalog.find()).products.size(), 50); });
        qInfo("find without search, first page: p50 %.2f ms, max %.2f ms", plain.p50, plain.max);

        QBENCHMARK_ONCE
        {
            CatalogFindOptions options;
            options.search = QStringLiteral("tea");
            awaitTask(catalog.find(options));
        }
    }
};

QTEST_GUILESS_MAIN(BenchCachedProducts)
#include "bench_cached_products.moc"
