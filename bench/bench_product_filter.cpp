// Every keystroke in the sale screen's search field re-filters the whole loaded catalogue, and
// clearing the field re-ranks it; with a large catalogue both must still keep up with typing
// (at most 100 ms a keystroke, better within a frame).
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/sync/stock_delta.h"
#include "features/pos/data/product_scores.h"
#include "features/pos/providers/product_provider.h"
#include "platform/preferences.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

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

    // Clearing the field: the browse order of the whole catalogue.
    void browseOrder()
    {
        QBENCHMARK
        {
            const QList<Product> ranked = rankBrowseProducts(m_provider->allProducts(), m_scores);
            QCOMPARE(ranked.size(), 100);
        }
    }

    // Opening the sale screen: the cached catalogue read, decoded and indexed until it shows;
    // the longest time the UI thread could not turn its event loop meanwhile is printed.
    void openingWithTheCache()
    {
        QElapsedTimer sinceTick;
        qint64 longestStall = 0;
        QTimer ticker;
        ticker.setInterval(1);
        connect(&ticker, &QTimer::timeout, this, [&] { longestStall = std::max(longestStall, sinceTick.restart()); });
        QBENCHMARK_ONCE
        {
            sinceTick.start();
            ticker.start();
            ProductProvider provider(m_db.get(), *m_client, Preferences::shared());
            QTRY_COMPARE_WITH_TIMEOUT(provider.allProductCount(), kProducts, 120000);
            ticker.stop();
        }
        qInfo("longest UI-thread stall while opening: %lld ms", longestStall);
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

    // A scanned barcode to the product (target p99 0.1 ms), beside a plain hash look-up.
    void barcodeLookup()
    {
        QHash<QString, qsizetype> plain;
        for (qsizetype i = 0; i < m_provider->allProducts().size(); ++i)
            plain.insert(m_provider->allProducts().at(i).barcode.value_or(QString()), i);
        QList<double> millis;
        QList<double> bare;
        qsizetype found = 0;
        for (int i = 0; i < 2000; ++i) {
            const QString code = QStringLiteral("89%1").arg((i * 7919) % kProducts, 11, 10, QLatin1Char('0'));
            QElapsedTimer timer;
            timer.start();
            const std::optional<Product> product = awaitTask(m_provider->getProductByBarcode(code));
            millis.append(double(timer.nsecsElapsed()) / 1e6);
            QVERIFY(product);
            timer.restart();
            found += plain.value(code, -1);
            bare.append(double(timer.nsecsElapsed()) / 1e6);
        }
        Q_UNUSED(found);
        std::sort(millis.begin(), millis.end());
        std::sort(bare.begin(), bare.end());
        qInfo("barcode look-up: p50 %.4f ms, p99 %.4f ms, max %.4f ms; plain hash p50 %.4f ms, p99 %.4f ms",
              millis[millis.size() / 2], millis[millis.size() * 99 / 100], millis.last(), bare[bare.size() / 2],
              bare[bare.size() * 99 / 100]);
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
