// A scan at the counter of a large shop: from the code handed to the sale screen's barcode path
// until its line is in the cart, for a code found among 100,000 loaded products. Target: p95 at
// most 5 ms. Baseline: the same product put into the same cart directly (no look-up, no barcode
// path); for scale, a walk over the loaded list for the same code is reported beside it.
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"

#include "core/db/app_database.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/offline/cached_products.h"
#include "core/router/return_to.h"
#include "domain/cart_item.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/screens/pos_screen_controller.h"
#include "features/pos/screens/pos_screen_presenter.h"
#include "features/pos/widgets/pos_product_grid_model.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <functional>
#include <optional>

using namespace tillora;
using namespace tillora::testing;

namespace {

constexpr int kProducts = 100000;
// Distinct products scanned in a round: a large basket, so both new lines and grown lines are
// timed, and the cart stays the size a real one reaches.
constexpr int kBasket = 40;
constexpr int kRounds = 8;
const QString kStore = QStringLiteral("st-1");

QString codeOf(int i)
{
    return QStringLiteral("89%1").arg(i, 11, 10, QLatin1Char('0'));
}

Product product(int i)
{
    static const QStringList words{"Rice", "Black tea", "Bath soap", "Soybean oil", "Red lentils", "Eggs",
                                   "Milk", "Sugar",     "Flour",     "Biscuits",    "Noodles",     "Salt"};
    Product p;
    p.id = QStringLiteral("p-%1").arg(i, 6, 10, QLatin1Char('0'));
    p.storeId = kStore;
    p.name = QStringLiteral("%1 %2 g").arg(words.at(i % words.size())).arg(50 + i % 950);
    p.sku = QStringLiteral("SKU-%1").arg(i);
    p.barcode = codeOf(i);
    p.category = QStringLiteral("Grocery");
    p.costPrice = 80;
    p.sellingPrice = 100;
    p.stock = 5000; // never short: the overstock prompt is not what is timed
    p.lowStockThreshold = 5;
    p.unit = QStringLiteral("pcs");
    p.isActive = true;
    p.createdAt = DateTime(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC));
    p.updatedAt = p.createdAt;
    return p;
}

double percentile(QList<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(p * double(values.size()))));
}

// The cart's draft read back and the whole catalogue loaded, no sync running.
bool untilLoaded(const CartProvider &cart, const ProductProvider &catalogue)
{
    return QTest::qWaitFor(
        [&] { return cart.isDraftRestored() && catalogue.allProductCount() == kProducts && !catalogue.isSyncRunning(); },
        60000);
}

class NullPresenter final : public PosScreenPresenter {
public:
    QCoro::Task<std::optional<double>> showNumpad(NumpadRequest) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QuickSaleResult>> showQuickSale() override { co_return std::nullopt; }
    QCoro::Task<std::optional<bool>> showQuickExpense() override { co_return std::nullopt; }
    QCoro::Task<void> showReceivePayment() override { co_return; }
    QCoro::Task<AdjustInventoryResult> showAdjustInventory(Product) override { co_return AdjustInventoryResult{}; }
    QCoro::Task<void> showPayment(CartProvider *, PaymentModalState::Options) override { co_return; }
};

class StayingNavigator final : public LocationNavigator {
public:
    QString currentLocation() const override { return QStringLiteral("/pos"); }
    void go(const QString &) override {}
};

// Times every slice of the UI thread's work: the gap from one event handed out to the next is
// what the loop spent on the first (a 1 ms ticker keeps an idle loop's gaps short). The
// longest slice is named by what began it.
class SliceClock final : public QObject {
public:
    SliceClock()
    {
        m_clock.start();
        m_lastCpu = threadCpuNs();
        m_ticker.setInterval(1);
        connect(&m_ticker, &QTimer::timeout, this, [] {});
        qApp->installEventFilter(this);
        m_ticker.start();
    }
    ~SliceClock() override { qApp->removeEventFilter(this); }

    qint64 longestNs() const { return m_longest; }
    // The most time the UI thread itself ran within one slice: on a loaded machine a slice
    // can also be long because the thread was not given a core.
    qint64 longestCpuNs() const { return m_longestCpu; }
    const QString &longestWhat() const { return m_longestWhat; }
    // Slices over 16 ms, each named.
    const QStringList &stalls() const { return m_stalls; }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 slice = now - m_last;
        const qint64 cpuNow = threadCpuNs();
        const qint64 ran = cpuNow - m_lastCpu;
        m_longestCpu = std::max(m_longestCpu, ran);
        m_lastCpu = cpuNow;
        if (slice > m_longest) {
            m_longest = slice;
            m_longestWhat = m_lastWhat;
        }
        if (slice > 16'000'000)
            m_stalls.append(QStringLiteral("%1 ms (the thread ran %2 ms of it) after %3")
                                .arg(double(slice) / 1e6, 0, 'f', 1)
                                .arg(double(ran) / 1e6, 0, 'f', 1)
                                .arg(m_lastWhat));
        m_last = now;
        m_lastWhat = QStringLiteral("%1 to %2").arg(int(event->type())).arg(
            QString::fromLatin1(receiver ? receiver->metaObject()->className() : "none"));
        return false;
    }

private:
    static qint64 threadCpuNs()
    {
        timespec cpu{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        return qint64(cpu.tv_sec) * 1'000'000'000 + cpu.tv_nsec;
    }

    QElapsedTimer m_clock;
    QTimer m_ticker;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_lastCpu = 0;
    qint64 m_longestCpu = 0;
    QString m_lastWhat;
    QString m_longestWhat;
    QStringList m_stalls;
};

PosScreenServices servicesOn(AppDatabase *database, HttpClient *client, LocationNavigator &navigator,
                             PosScreenPresenter &presenter)
{
    PosScreenServices services;
    services.database = database;
    services.client = client;
    services.preferences = &Preferences::shared();
    services.navigator = &navigator;
    services.presenter = &presenter;
    services.playSound = [](const QString &) {};
    services.addedToCart = [] {};
    services.windowWidth = [] { return 1280.0; };
    return services;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

class BenchScanToCart : public QObject {
    Q_OBJECT

    TempDataDir m_dir;
    std::unique_ptr<AppDatabase> m_db;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    NullPresenter m_presenter;
    StayingNavigator m_navigator;

private slots:
    void initTestCase()
    {
        Preferences::shared().clear();
        Preferences::shared().setString(QStringLiteral("active_store_id"), kStore);
        m_db = std::make_unique<AppDatabase>(m_dir.file(QStringLiteral("counter.sqlite")));
        QList<Product> products;
        products.reserve(kProducts);
        for (int i = 0; i < kProducts; ++i)
            products.append(product(i));
        const ProductCursor cursor{QStringLiteral("p-099999"), QStringLiteral("2024-05-01T10:00:00.000Z")};
        awaitTask(m_db->saveProductCache(kStore, products, cursor), 60000);

        // The cached catalogue is current: the sync brings nothing.
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        m_backend->on("GET", "/products/sync",
                      FakeResponse::json(QJsonObject{{"changed", QJsonArray()},
                                                     {"deletedIds", QJsonArray()},
                                                     {"hasMore", false}}));
        m_backend->on("GET", "/products/events", FakeResponse::eventStream({": hello\n\n"}));
        m_backend->on("GET", "/products", FakeResponse::json(QJsonObject{{"data", QJsonArray{}}}));
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        ApiClient::initialize(*m_client, [] {});
    }

    void cleanupTestCase()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!CachedProducts::isRefreshing(), 30000);
        m_client.reset();
        m_backend.reset();
        m_db.reset();
        ApiCacheManager::instance().clear();
        ApiClient::resetForTests();
        Preferences::shared().clear();
    }

    // Opening the sale screen on a database opened anew (nothing decoded yet): from the screen's
    // start until its grid model holds the first page, with every UI-thread slice timed until
    // the screen's first sync is done (target: none over 16 ms). Baseline in the same run: the
    // shared catalogue read alone.
    void openingTheScreen()
    {
        const QString file = m_dir.file(QStringLiteral("counter.sqlite"));
        QList<double> bare;
        QList<double> opened;
        QList<double> settled;
        QList<double> longest;
        QList<double> longestCpu;
        QStringList stalls;
        QString longestWhat;
        for (int run = 0; run < 5; ++run) {
            {
                AppDatabase db(file);
                awaitTask(db.loadProductCursor(kStore), 30000); // opens the file
                QElapsedTimer timer;
                timer.start();
                const std::shared_ptr<const CatalogPool> pool =
                    awaitTask(CachedProducts(&db, m_client.get()).pool(kStore), 60000);
                bare.append(double(timer.nsecsElapsed()) / 1e6);
                QCOMPARE(pool->size(), kProducts);
            }
            AppDatabase db(file);
            awaitTask(db.loadProductCursor(kStore), 30000);
            PosProductGridModel grid;
            QElapsedTimer timer;
            std::optional<SliceClock> slices;
            slices.emplace();
            timer.start();
            PosScreenController screen(servicesOn(&db, m_client.get(), m_navigator, m_presenter));
            screen.start();
            grid.setProducts(screen.productProvider());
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
                QTimer::singleShot(60000, &loop, &QEventLoop::quit);
                check.start();
                loop.exec();
                return done();
            };
            QVERIFY(runUntil([&] { return grid.count() > 0; }));
            opened.append(double(timer.nsecsElapsed()) / 1e6);
            QVERIFY(runUntil([&] {
                return !screen.productProvider()->isSyncRunning() && screen.cartProvider()->isDraftRestored();
            }));
            settled.append(double(timer.nsecsElapsed()) / 1e6);
            longest.append(double(slices->longestNs()) / 1e6);
            longestCpu.append(double(slices->longestCpuNs()) / 1e6);
            if (slices->longestNs() >= qint64(median(longest) * 1e6))
                longestWhat = slices->longestWhat();
            stalls += slices->stalls();
            slices.reset();
        }
        qInfo("opening the sale screen on %d cached products: first grid page p50 %.0f ms, max %.0f ms "
              "(the shared catalogue read alone p50 %.0f ms, ratio %.2f); first sync done p50 %.0f ms; "
              "longest UI-thread slice p50 %.1f ms, max %.1f ms (%s), the most the thread ran in one slice p50 %.1f "
              "ms, max %.1f ms; slices over 16 ms in 5 runs: %lld",
              kProducts, median(opened), *std::max_element(opened.cbegin(), opened.cend()), median(bare),
              median(opened) / median(bare), median(settled), median(longest),
              *std::max_element(longest.cbegin(), longest.cend()), qPrintable(longestWhat), median(longestCpu),
              *std::max_element(longestCpu.cbegin(), longestCpu.cend()), qlonglong(stalls.size()));
        for (const QString &stall : std::as_const(stalls))
            qInfo("  slice %s", qPrintable(stall));
    }

    void scanToLineInCart()
    {
        PosScreenController screen(servicesOn(m_db.get(), m_client.get(), m_navigator, m_presenter));
        screen.start();
        ProductProvider *catalogue = screen.productProvider();
        CartProvider *cart = screen.cartProvider();
        QVERIFY(untilLoaded(*cart, *catalogue));

        QRandomGenerator random(20261216);
        QList<int> basket;
        for (int i = 0; i < kBasket; ++i)
            basket.append(int(random.bounded(kProducts)));

        QList<double> scan;
        QList<double> bare;
        QList<double> walk;
        QElapsedTimer timer;
        for (int round = 0; round < kRounds; ++round) {
            for (const int i : basket) {
                const QString code = codeOf(i);
                const QString id = product(i).id;
                const double before = cart->itemFor(id) ? cart->itemFor(id)->quantity : 0;

                timer.restart();
                QCoro::Task<void> scanning = screen.handleWedgeScan(code);
                if (!scanning.isReady())
                    awaitTask(std::move(scanning), 5000);
                const std::optional<CartItem> line = cart->itemFor(id);
                scan.append(double(timer.nsecsElapsed()) / 1e6);
                QVERIFY(line && line->quantity == before + 1);

                // Baseline: the product, already in hand, straight into the cart.
                const Product known = *catalogue->findLoadedByBarcode(code);
                timer.restart();
                cart->addItem(known.id, known.name, known.imageUrl, known.sellingPrice, std::nullopt, known.costPrice,
                              1, known.stock, known.unit, known.isLooseGood, 0);
                QVERIFY(cart->itemFor(id));
                bare.append(double(timer.nsecsElapsed()) / 1e6);

                // For scale: finding the code by walking the loaded list.
                timer.restart();
                const QList<Product> &all = catalogue->allProducts();
                const auto found = std::find_if(all.cbegin(), all.cend(), [&](const Product &p) {
                    return p.barcode && p.barcode->compare(code, Qt::CaseInsensitive) == 0;
                });
                walk.append(double(timer.nsecsElapsed()) / 1e6);
                QVERIFY(found != all.cend());
            }
        }
        const double scanP95 = percentile(scan, 0.95);
        const double bareP95 = percentile(bare, 0.95);
        qInfo("scan to line in cart among %d loaded products (%lld scans): p50 %.3f ms, p95 %.3f ms, p99 %.3f ms; "
              "bare cart add p50 %.3f ms, p95 %.3f ms; ratio p95 %.2f (target p95 <= 5 ms); "
              "a walk over the loaded list for the same code p50 %.3f ms, p95 %.3f ms",
              kProducts, qlonglong(scan.size()), percentile(scan, 0.5), scanP95, percentile(scan, 0.99),
              percentile(bare, 0.5), bareP95,
              scanP95 / std::max(bareP95, 1e-6), percentile(walk, 0.5), percentile(walk, 0.95));
        QVERIFY(scanP95 <= 5.0);
    }

    // Enter in the search field after a letter every product has: the whole catalogue is listed
    // and its first product goes into the cart. Beside it the bare cart add, and for scale the whole list
    // handed to the view as it was before (a copy of every listed product).
    void searchEnterAmongTheWholeCatalogue()
    {
        PosScreenController screen(servicesOn(m_db.get(), m_client.get(), m_navigator, m_presenter));
        screen.start();
        ProductProvider *catalogue = screen.productProvider();
        CartProvider *cart = screen.cartProvider();
        QVERIFY(untilLoaded(*cart, *catalogue));
        // Every name ends in " g": the search lists the whole catalogue.
        screen.setSearchText(QStringLiteral("g"));
        QVERIFY(QTest::qWaitFor([&] { return catalogue->products().size() == kProducts; }, 10000));

        QList<double> enter;
        QList<double> bare;
        QList<double> wholeList;
        QElapsedTimer timer;
        const Product first = catalogue->products().first();
        for (int round = 0; round < 30; ++round) {
            timer.restart();
            QVERIFY(screen.acceptSearch());
            enter.append(double(timer.nsecsElapsed()) / 1e6);

            timer.restart();
            cart->addItem(first.id, first.name, first.imageUrl, first.sellingPrice, std::nullopt, first.costPrice, 1,
                          first.stock, first.unit, first.isLooseGood, 0);
            bare.append(double(timer.nsecsElapsed()) / 1e6);

            if (round < 5) {
                timer.restart();
                const QVariantList listed = catalogue->property("products").toList();
                wholeList.append(double(timer.nsecsElapsed()) / 1e6);
                QCOMPARE(listed.size(), kProducts);
            }
        }
        qInfo("search Enter among %d listed products: p50 %.3f ms, max %.3f ms; bare cart add p50 %.3f ms; "
              "ratio %.1f; the whole list handed to the view p50 %.1f ms",
              kProducts, percentile(enter, 0.5), percentile(enter, 1.0), percentile(bare, 0.5),
              percentile(enter, 0.5) / std::max(percentile(bare, 0.5), 1e-6), percentile(wholeList, 0.5));
        QVERIFY(percentile(enter, 0.5) <= 2.0);
    }
};

QTEST_MAIN(BenchScanToCart)
#include "bench_scan_to_cart.moc"
