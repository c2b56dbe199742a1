// Every keystroke in the sale screen's search field re-filters the whole loaded catalogue, and
// clearing the field re-ranks it; with a large catalogue both must still keep up with typing
// (at most 100 ms a keystroke, better within a frame).
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_pool.h"
#include "core/sync/stock_delta.h"
#include "features/pos/data/product_scores.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/widgets/pos_product_grid_model.h"
#include "features/products/providers/products_provider.h"
#include "platform/preferences.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

#include <malloc.h>

using namespace tillora;
using namespace tillora::testing;

namespace {

constexpr int kProducts = 100000;

const char *const kWords[] = {"Rice", "Tea", "Soap", "Oil", "Lentils", "Sugar", "Salt", "Flour", "Milk", "Biscuit"};

OrderedJson product(int i, const QDateTime &now)
{
    const QString id = QStringLiteral("p-%1").arg(i, 6, 10, QLatin1Char('0'));
    const QString word = QString::fromLatin1(kWords[i % 10]);
    // A few created this week, the rest spread over two years of changes.
    const QDateTime created = i % 5000 == 0 ? now.addDays(-(i % 7)) : now.addDays(-400);
    const QDateTime updated = now.addSecs(-qint64(i) * 600);
    return OrderedJson::object({
        {QStringLiteral("id"), id},
        {QStringLiteral("storeId"), QStringLiteral("st-1")},
        {QStringLiteral("name"), QStringLiteral("%1 Brand%2 %3g").arg(word).arg(i % 97).arg(i % 1000)},
        {QStringLiteral("sku"), QStringLiteral("%1-%2").arg(word.left(3).toUpper()).arg(i)},
        {QStringLiteral("barcode"), QStringLiteral("89%1").arg(i, 11, 10, QLatin1Char('0'))},
        {QStringLiteral("costPrice"), 80.0},
        {QStringLiteral("sellingPrice"), 100.0},
        {QStringLiteral("stock"), 25.0},
        {QStringLiteral("unit"), QStringLiteral("pcs")},
        {QStringLiteral("isActive"), true},
        {QStringLiteral("createdAt"), DateTime(created)},
        {QStringLiteral("updatedAt"), DateTime(updated)},
        {QStringLiteral("isCustomBarcode"), false},
        {QStringLiteral("isLooseGood"), i % 13 == 0},
    });
}

// The process's resident memory, after handing freed memory back to the system.
double residentMb()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096 / 1e6 : 0;
}

// The bytes the allocator hands out now (in its arenas and in mappings of their own): unlike
// the resident size, not blurred by freed pages the allocator keeps.
double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

} // namespace

class BenchProductFilter : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDataDir> m_dir;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    std::unique_ptr<ProductProvider> m_provider;
    QHash<QString, double> m_scores;

private slots:
    void initTestCase()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        m_dir = std::make_unique<TempDataDir>();
        m_db = std::make_unique<AppDatabase>(m_dir->file("bench.sqlite"));
        QList<OrderedJson> rows;
        rows.reserve(kProducts);
        for (int i = 0; i < kProducts; ++i)
            rows.append(product(i, now));
        awaitTask(m_db->saveProductCache(QStringLiteral("st-1"), rows, ProductCursor{"p-000000", "2024-01-01"}),
                  120000);

        // A store with sales history: a few thousand products carry a score.
        Preferences::shared().setString(ProductProvider::kActiveStoreKey, QStringLiteral("st-1"));
        for (int sale = 0; sale < 300; ++sale) {
            QStringList sold;
            for (int line = 0; line < 10; ++line)
                sold.append(QStringLiteral("p-%1").arg((sale * 37 + line * 1013) % kProducts, 6, 10, QLatin1Char('0')));
            ProductScores::recordSold(QStringLiteral("st-1"), sold);
        }
        m_scores = ProductScores::read(QStringLiteral("st-1"));

        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        m_backend->on("GET", "/products/sync",
                      FakeResponse::json(QJsonObject{{"changed", QJsonArray{}}, {"hasMore", false}}));
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        m_provider = std::make_unique<ProductProvider>(m_db.get(), *m_client, Preferences::shared());
        QTRY_VERIFY_WITH_TIMEOUT(!m_provider->isSyncRunning(), 120000);
        QCOMPARE(m_provider->allProducts().size(), kProducts);
    }

    void cleanupTestCase()
    {
        m_provider.reset();
        m_client.reset();
        m_backend.reset();
        m_db.reset();
    }

    void keystroke_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("next"); // the keystroke after it (or before it)
        QTest::addColumn<bool>("read");    // the grid also reads the result
        for (const bool read : {false, true}) {
            const char *suffix = read ? ", read" : "";
            QTest::addRow("one letter, all match%s", suffix) << "r"
                                                             << "R" << read;
            QTest::addRow("one letter, half match%s", suffix) << "i"
                                                              << "I" << read;
            QTest::addRow("word%s", suffix) << "rice"
                                            << "ric" << read;
            QTest::addRow("sku%s", suffix) << "tea-12"
                                           << "tea-1" << read;
            QTest::addRow("barcode digits%s", suffix) << "8900000012"
                                                      << "890000001" << read;
            QTest::addRow("no match%s", suffix) << "zzqx"
                                                << "zzq" << read;
        }
    }

    // One keystroke: the query changes and the loaded catalogue is filtered again; with read,
    // the matching products are then handed out as the grid asks for them.
    void keystroke()
    {
        QFETCH(QString, query);
        QFETCH(QString, next);
        QFETCH(bool, read);
        bool flip = false;
        qsizetype shown = 0;
        QBENCHMARK
        {
            m_provider->setSearchQuery(flip ? next : query);
            if (read)
                shown += m_provider->products().size();
            flip = !flip;
        }
        Q_UNUSED(shown);
        m_provider->setSearchQuery(QString());
    }

    // One keystroke as the sale screen pays it: the query changes, the grid model takes the new
    // list and the first page's 40 cells read every value they draw. Baseline in the same run:
    // a bare substring scan over the same lowered fields, gathering the matching positions.
    // Targets: p95 at most 16 ms and at most 2x the bare scan; clearing the field at most 16 ms.
    void keystrokeWithTheGrid()
    {
        const QList<Product> &all = m_provider->allProducts();
        QStringList names;
        QStringList skus;
        QStringList barcodes;
        for (const Product &p : all) {
            names.append(p.name.toLower());
            skus.append(p.sku.toLower());
            barcodes.append(p.barcode.value_or(QString()));
        }
        const auto bareScan = [&](const QString &q) {
            QList<qsizetype> found;
            for (qsizetype i = 0; i < names.size(); ++i) {
                if (names.at(i).contains(q) || skus.at(i).contains(q) || barcodes.at(i).contains(q))
                    found.append(i);
            }
            return found;
        };
        PosProductGridModel model;
        model.setProducts(m_provider.get());
        const QList<int> roles = model.roleNames().keys();
        qsizetype drawn = 0;
        const auto drawFirstPage = [&] {
            const int cells = std::min(40, model.rowCount());
            for (int row = 0; row < cells; ++row) {
                const QModelIndex at = model.index(row);
                for (const int role : roles)
                    drawn += model.data(at, role).isValid() ? 1 : 0;
            }
        };
        const auto percentile = [](QList<double> values, int pct) {
            std::sort(values.begin(), values.end());
            return values[std::min<qsizetype>(values.size() - 1, values.size() * pct / 100)];
        };
        struct Kind {
            const char *name;
            QString query;
            QString next;
        };
        const QList<Kind> kinds = {
            {"all match", QStringLiteral("r"), QStringLiteral("R")},
            {"half match", QStringLiteral("i"), QStringLiteral("I")},
            {"a word", QStringLiteral("rice"), QStringLiteral("ric")},
            {"a code", QStringLiteral("tea-12"), QStringLiteral("tea-1")},
            {"digits", QStringLiteral("8900000012"), QStringLiteral("890000001")},
            {"none", QStringLiteral("zzqx"), QStringLiteral("zzq")},
        };
        constexpr int kRounds = 40;
        for (const Kind &kind : kinds) {
            QList<double> typed;
            QList<double> bare;
            qsizetype shown = 0;
            for (int round = 0; round < kRounds; ++round) {
                const QString &text = round % 2 ? kind.next : kind.query;
                QElapsedTimer timer;
                timer.start();
                m_provider->setSearchQuery(text);
                drawFirstPage();
                typed.append(double(timer.nsecsElapsed()) / 1e6);
                shown += model.rowCount();
                timer.restart();
                const QList<qsizetype> found = bareScan(text.toLower());
                bare.append(double(timer.nsecsElapsed()) / 1e6);
                QCOMPARE(found.size(), qsizetype(model.rowCount()));
            }
            const double p95 = percentile(typed, 95);
            const double bare95 = percentile(bare, 95);
            qInfo("keystroke with the grid, %s (%d rows): p50 %.2f ms, p95 %.2f ms, max %.2f ms; bare scan p50 %.2f ms, "
                  "p95 %.2f ms; ratio p50 %.2f, p95 %.2f",
                  kind.name, model.rowCount(), percentile(typed, 50), p95, percentile(typed, 100),
                  percentile(bare, 50), bare95, percentile(typed, 50) / percentile(bare, 50), p95 / bare95);
            Q_UNUSED(shown);
        }
        QList<double> cleared;
        for (int round = 0; round < kRounds; ++round) {
            m_provider->setSearchQuery(round % 2 ? QStringLiteral("i") : QStringLiteral("rice"));
            drawFirstPage();
            QElapsedTimer timer;
            timer.start();
            m_provider->setSearchQuery(QString());
            drawFirstPage();
            cleared.append(double(timer.nsecsElapsed()) / 1e6);
            QCOMPARE(model.rowCount(), 100);
        }
        qInfo("clearing the field with the grid: p50 %.2f ms, p95 %.2f ms, max %.2f ms", percentile(cleared, 50),
              percentile(cleared, 95), percentile(cleared, 100));
        Q_UNUSED(drawn);
        model.setProducts(nullptr);
    }

    // Clearing the field: the browse order of the whole catalogue.
    void browseOrder()
    {
        QBENCHMARK
        {
            const QList<Product> ranked = rankBrowseProducts(m_provider->allProducts(), m_scores);
            QCOMPARE(ranked.size(), 100);
        }
    }

    // Opening the sale screen on a freshly opened database (nothing decoded yet): the cached
    // catalogue read, decoded and indexed until the grid has it, with the longest time the UI
    // thread could not turn its event loop meanwhile. Baseline in the same run: the shared pool
    // read alone. Memory: the resident growth with the pool alone, then with the sale screen's
    // state on top of it (target: at most 2x the pool's own).
    void openingWithTheCache()
    {
        const QString file = m_dir->file("bench.sqlite");
        QList<double> poolMillis;
        QList<double> openMillis;
        QList<double> indexedMillis;
        QList<double> poolMb;
        QList<double> totalMb;
        QList<double> poolHeap;
        QList<double> totalHeap;
        qint64 longestStall = 0;
        for (int run = 0; run < 5; ++run) {
            {
                AppDatabase db(file);
                awaitTask(db.loadProductCursor(QStringLiteral("st-1")), 30000); // opens the file
                const double before = residentMb();
                const double heapBefore = heapMb();
                QElapsedTimer timer;
                timer.start();
                std::shared_ptr<const CatalogPool> pool =
                    awaitTask(CachedProducts(&db, m_client.get()).pool(QStringLiteral("st-1")), 120000);
                poolMillis.append(double(timer.nsecsElapsed()) / 1e6);
                QCOMPARE(pool->size(), kProducts);
                poolMb.append(residentMb() - before);
                poolHeap.append(heapMb() - heapBefore);
            }
            AppDatabase db(file);
            awaitTask(db.loadProductCursor(QStringLiteral("st-1")), 30000);
            const double before = residentMb();
            const double heapBefore = heapMb();
            QElapsedTimer sinceTick;
            qint64 stall = 0;
            QTimer ticker;
            ticker.setInterval(1);
            connect(&ticker, &QTimer::timeout, this, [&] { stall = std::max(stall, sinceTick.restart()); });
            QElapsedTimer timer;
            timer.start();
            sinceTick.start();
            ticker.start();
            ProductProvider provider(&db, *m_client, Preferences::shared());
            // Waited for in a plain event loop: QTRY's own sleeps between its checks would read
            // as stalls.
            const auto runUntil = [&](const std::function<bool()> &done) {
                QEventLoop loop;
                QTimer check;
                check.setInterval(1);
                connect(&check, &QTimer::timeout, &loop, [&] {
                    if (done())
                        loop.quit();
                });
                QTimer::singleShot(120000, &loop, &QEventLoop::quit);
                check.start();
                loop.exec();
                return done();
            };
            QVERIFY(runUntil([&] { return provider.allProductCount() == kProducts; }));
            (void)provider.products(); // the grid reads its first page
            openMillis.append(double(timer.nsecsElapsed()) / 1e6);
            // Until the first sync has answered and its work is done.
            QVERIFY(runUntil([&] { return !provider.isSyncRunning(); }));
            indexedMillis.append(double(timer.nsecsElapsed()) / 1e6);
            ticker.stop();
            // One sale on top: the screen's list then stops sharing the pool's.
            provider.applyStockDelta(StockDelta{QStringLiteral("st-1"), {{QStringLiteral("p-000010"), -1}}},
                                     QStringLiteral("st-1"));
            (void)provider.products();
            QTest::qWait(50);
            totalMb.append(residentMb() - before);
            totalHeap.append(heapMb() - heapBefore);
            longestStall = std::max(longestStall, stall);
        }
        const auto median = [](QList<double> values) {
            std::sort(values.begin(), values.end());
            return values[values.size() / 2];
        };
        qInfo("opening the sale screen from the cache: first grid page p50 %.0f ms (the shared pool alone %.0f ms, "
              "ratio %.2f), first sync done p50 %.0f ms; longest UI-thread stall until then %lld ms; "
              "resident growth: pool alone %.0f MB, pool with the sale screen's state after a sale %.0f MB (ratio %.2f); "
              "heap in use: pool alone %.0f MB, with the sale screen's state %.0f MB (ratio %.2f)",
              median(openMillis), median(poolMillis), median(openMillis) / median(poolMillis), median(indexedMillis),
              longestStall, median(poolMb), median(totalMb), median(totalMb) / median(poolMb), median(poolHeap),
              median(totalHeap), median(totalHeap) / median(poolHeap));
    }

    // The products screen's list with the pool held: a one-letter search matched, sorted and
    // paged from the cache (target: at most 100 ms), beside the bare pool query of the same page.
    void productsListSearch()
    {
        m_backend->on("GET", "/products",
                      FakeResponse::json(QJsonObject{{"data", QJsonArray{}}, {"total", 0}, {"totalPages", 1}}));
        ProductsProvider list(QStringLiteral("all"), CachedProducts(m_db.get(), m_client.get()), *m_client,
                              TimerFactory::system());
        QTRY_VERIFY_WITH_TIMEOUT(!list.isLoading(), 120000);
        list.setSearch(QStringLiteral("r"));
        QTRY_VERIFY_WITH_TIMEOUT(list.localPage().has_value(), 120000);
        const std::shared_ptr<const CatalogPool> pool = list.pool();
        QList<double> loads;
        QList<double> bare;
        for (int i = 0; i < 15; ++i) {
            QElapsedTimer timer;
            timer.start();
            awaitTask(list.load(), 30000);
            loads.append(double(timer.nsecsElapsed()) / 1e6);
            timer.restart();
            const CatalogPage page = pool->query(20, QStringLiteral("r"));
            bare.append(double(timer.nsecsElapsed()) / 1e6);
            QCOMPARE(page.products.size(), 20);
        }
        std::sort(loads.begin(), loads.end());
        std::sort(bare.begin(), bare.end());
        QCOMPARE(list.totalCount(), int(pool->matches(QStringLiteral("r")).size()));
        qInfo("products list, one-letter search over %d cached products (%d matches): load p50 %.1f ms, max %.1f ms; "
              "bare pool query p50 %.1f ms (ratio %.2f)",
              kProducts, list.totalCount(), loads[loads.size() / 2], loads.last(), bare[bare.size() / 2],
              loads[loads.size() / 2] / bare[bare.size() / 2]);
    }

    // A sale moves stock (target: at most 2 ms on the UI thread), both while browsing and while
    // a search shows many matches, beside the full re-filter the provider used to run for it.
    void stockDeltaAfterASale()
    {
        const auto measure = [&](const QString &query) {
            m_provider->setSearchQuery(query);
            (void)m_provider->products(); // the grid has read what it shows
            QList<double> millis;
            for (int i = 0; i < 200; ++i) {
                const QString id = QStringLiteral("p-%1").arg((i * 4999) % kProducts, 6, 10, QLatin1Char('0'));
                const StockDelta delta{QStringLiteral("st-1"), {{id, i % 2 ? 1.0 : -1.0}}};
                QElapsedTimer timer;
                timer.start();
                QVERIFY(m_provider->applyStockDelta(delta, QStringLiteral("st-1")));
                (void)m_provider->products();
                millis.append(double(timer.nsecsElapsed()) / 1e6);
            }
            std::sort(millis.begin(), millis.end());
            QList<double> full;
            for (int i = 0; i < 20; ++i) {
                QElapsedTimer timer;
                timer.start();
                m_provider->setSearchQuery(i % 2 ? query + QStringLiteral(" ") : query); // a full re-filter
                (void)m_provider->products();
                full.append(double(timer.nsecsElapsed()) / 1e6);
            }
            std::sort(full.begin(), full.end());
            qInfo("stock delta, %s: p50 %.3f ms, p99 %.3f ms, max %.3f ms; full re-filter baseline p50 %.2f ms "
                  "(ratio %.3f)",
                  query.isEmpty() ? "browsing" : qPrintable(QStringLiteral("search \"%1\"").arg(query)),
                  millis[millis.size() / 2], millis[millis.size() * 99 / 100], millis.last(), full[full.size() / 2],
                  millis[millis.size() / 2] / full[full.size() / 2]);
        };
        measure(QString());
        measure(QStringLiteral("i"));
        m_provider->setSearchQuery(QString());
        QTRY_VERIFY_WITH_TIMEOUT(true, 2000); // the cache patches follow in the background
    }

    // A scanned barcode to the product through the provider (target p99 0.1 ms, at most 2x a
    // plain hash look-up). The scanner's road reads the loaded product where it stands
    // (loadedByBarcode); beside it the awaited look-up that also asks the server, awaited as a
    // scanning coroutine awaits it, not through a test's event loop per call.
    void barcodeLookup()
    {
        QHash<QString, qsizetype> plain;
        for (qsizetype i = 0; i < m_provider->allProducts().size(); ++i)
            plain.insert(m_provider->allProducts().at(i).barcode.value_or(QString()), i);
        QList<double> direct;
        QList<double> awaited;
        QList<double> bare;
        qsizetype found = 0;
        bool allFound = true;
        const auto codeAt = [](int i) {
            return QStringLiteral("89%1").arg((i * 7919) % kProducts, 11, 10, QLatin1Char('0'));
        };
        // Each look-up meets a product the cache has not seen yet; the second look-up of the same
        // code finds it warm, so the two go first by turns.
        const auto provided = [&](const QString &code) {
            QElapsedTimer timer;
            timer.start();
            const Product *product = m_provider->loadedByBarcode(code);
            // What the cart reads of it, so the look-up is not optimised away.
            found += product ? qsizetype(product->sellingPrice) : 0;
            direct.append(double(timer.nsecsElapsed()) / 1e6);
            allFound = allFound && product != nullptr;
        };
        const auto hashed = [&](const QString &code) {
            QElapsedTimer timer;
            timer.start();
            const qsizetype at = plain.value(code, -1);
            found += at >= 0 ? qsizetype(m_provider->allProducts().at(at).sellingPrice) : 0;
            bare.append(double(timer.nsecsElapsed()) / 1e6);
        };
        for (int i = 0; i < 20000; ++i) {
            const QString code = codeAt(i);
            if (i % 2) {
                provided(code);
                hashed(code);
            } else {
                hashed(code);
                provided(code);
            }
        }
        const auto lookUp = [](ProductProvider *provider, QList<double> *millis, bool *allFound,
                               QString (*codeOf)(int)) -> QCoro::Task<void> {
            for (int i = 0; i < 2000; ++i) {
                const QString code = codeOf(i);
                QElapsedTimer timer;
                timer.start();
                QCoro::Task<std::optional<Product>> lookup = provider->getProductByBarcode(code);
                const std::optional<Product> product = co_await std::move(lookup);
                millis->append(double(timer.nsecsElapsed()) / 1e6);
                *allFound = *allFound && product.has_value();
            }
        };
        awaitTask(lookUp(m_provider.get(), &awaited, &allFound, +codeAt), 30000);
        QVERIFY(allFound);
        Q_UNUSED(found);
        const auto at = [](QList<double> &v, int permille) {
            std::sort(v.begin(), v.end());
            return v[v.size() * permille / 1000];
        };
        const double p50 = at(direct, 500), p99 = at(direct, 990);
        const double bare50 = at(bare, 500), bare99 = at(bare, 990);
        qInfo("barcode look-up (the scanner's road): p50 %.5f ms, p99 %.5f ms, max %.4f ms; plain hash p50 %.5f ms, "
              "p99 %.5f ms; ratio p50 %.2f, p99 %.2f",
              p50, p99, direct.last(), bare50, bare99, p50 / bare50, p99 / bare99);
        qInfo("barcode look-up awaited (getProductByBarcode): p50 %.5f ms, p99 %.5f ms; ratio to the plain hash p50 %.2f",
              at(awaited, 500), at(awaited, 990), at(awaited, 500) / bare50);
    }

    void looseOnlyToggle()
    {
        bool on = false;
        QBENCHMARK
        {
            on = !on;
            m_provider->setLooseOnly(on);
        }
        m_provider->setLooseOnly(false);
    }
};

QTEST_MAIN(BenchProductFilter)
#include "bench_product_filter.moc"
