// The products list state over a real product cache (temporary database) and the fake
// back-end: local-first search, the server path, paging and the status filter, stale answers
// dropped on both paths, failures, the quiet reload after a catalogue change, and delete.
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "record_screen_rig.h"

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/offline/cached_products.h"
#include "features/products/providers/products_provider.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

const QString kStore = QStringLiteral("st-1");

Product product(const QString &id, const QString &name, double stock = 10, qint64 threshold = 5, double price = 10)
{
    Product p = shelfProduct(kStore, id, name, stock, threshold);
    p.sellingPrice = price;
    return p;
}

QJsonObject serverPage(const QList<Product> &products, int totalPages, double stockValue)
{
    QJsonArray data;
    for (const Product &p : products)
        data.append(p.toJson().toJsonValue());
    return QJsonObject{{"data", data},
                       {"total", products.size()},
                       {"page", 1},
                       {"limit", 20},
                       {"totalPages", totalPages},
                       {"meta", QJsonObject{{"totalCount", 7.9}, {"totalStockValue", stockValue}}}};
}

} // namespace

class TestProductsProvider : public ProductCacheTest {
    Q_OBJECT

    void cache(const QList<Product> &products) { awaitTask(m_db->saveProductCache(kStore, products, std::nullopt)); }

    std::unique_ptr<ProductsProvider> provider(const QString &status = QStringLiteral("all"))
    {
        return std::make_unique<ProductsProvider>(status, CachedProducts(m_db.get(), m_client.get()), *m_client,
                                                  *m_timers);
    }

    // Until the provider's current generation has finished loading.
    static bool settled(const ProductsProvider &p)
    {
        return QTest::qWaitFor([&] { return !p.isLoading(); }, 5000);
    }

    // Runs the event loop a little, so that loads in flight resume.
    static void spin(int ms = 50) { QTest::qWait(ms); }

private slots:
    void init()
    {
        QVERIFY(openCatalogue(kStore));
        m_backend->on("GET", "/products", FakeResponse::json(serverPage({product("s1", "Server one")}, 1, 55)));
    }

    void cleanup() { closeCatalogue(); }

    // A search that finds cached products is answered from the cache alone, even with the
    // server gone and even when the status filter then empties the page.
    void localFirstSearchWorksOffline()
    {
        cache({product("a", "Cola", 0), product("b", "Bread"), product("c", "Cola zero", 3, 5, 2.5)});
        auto list = provider();
        QVERIFY(settled(*list));
        QCOMPARE(m_backend->count("GET", "/products"), 1); // the empty search asks the server
        m_backend.reset(); // offline from here on

        list->setSearch(QStringLiteral("  COLA "));
        QVERIFY(QTest::qWaitFor([&] { return list->localPage().has_value(); }, 5000));
        QCOMPARE(idsOf(list->items()), (QStringList{"a", "c"}));
        QCOMPARE(list->totalCount(), 2);
        QCOMPARE(list->totalStockValue(), 0 * 10 + 3 * 2.5);
        QCOMPARE(list->page(), 1);
        QVERIFY(!list->isLoading());
        QVERIFY(!list->error());
        QCOMPARE(m_reported->count(), 0);

        auto outOnly = provider(QStringLiteral("low"));
        QVERIFY(settled(*outOnly)); // the server is gone: an error for the empty search
        outOnly->setSearch(QStringLiteral("bread"));
        QVERIFY(QTest::qWaitFor([&] { return outOnly->localPage().has_value(); }, 5000));
        QCOMPARE(outOnly->items().size(), 0); // bread is not low: an empty page, and still no server
        QCOMPARE(outOnly->totalCount(), 1);
        QVERIFY(!outOnly->error());
    }

    // A search without local matches, or of blanks only, goes to the server as typed.
    void theServerAnswersWhatTheCacheCannot()
    {
        cache({product("a", "Cola")});
        auto list = provider(QStringLiteral("out"));
        QVERIFY(settled(*list));
        list->setSearch(QStringLiteral("   "));
        QVERIFY(settled(*list));
        list->setSearch(QStringLiteral(" tea"));
        QVERIFY(QTest::qWaitFor([&] { return m_backend->count("GET", "/products") == 3; }, 5000));
        QVERIFY(settled(*list));
        const QList<RecordedRequest> sent = m_backend->requestsTo("GET", "/products");
        QCOMPARE(sent[1].query.queryItemValue("search", QUrl::FullyDecoded), QStringLiteral("   "));
        QCOMPARE(sent[2].query.queryItemValue("search", QUrl::FullyDecoded), QStringLiteral(" tea"));
        QCOMPARE(sent[2].query.queryItemValue("stockStatus"), QStringLiteral("out"));
        QCOMPARE(idsOf(list->items()), QStringList{"s1"});
        QCOMPARE(list->totalCount(), 7); // truncated
        QCOMPARE(list->totalStockValue(), 55.0);
        QCOMPARE(list->totalPages(), 1);
        QVERIFY(!list->localPage());
    }

    void paging_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("totalPages");
        QTest::addColumn<QStringList>("items");

        QTest::newRow("first of 3") << "all" << 1 << 3 << QStringList{};
        QTest::newRow("page 7 shows page 3") << "all" << 7 << 3 << QStringList{"m40"};
        QTest::newRow("page 0 shows page 1") << "all" << 0 << 3 << QStringList{};
        QTest::newRow("out: stock exactly 0") << "out" << 1 << 1 << QStringList{"m00", "m20", "m40"};
        QTest::newRow("low: 0 < stock <= threshold, never at threshold 0") << "low" << 1 << 1 << QStringList{"m01"};
        QTest::newRow("another status filters nothing") << "alerts" << 3 << 3 << QStringList{"m40"};
    }

    // 41 matches: pages of 20, 20 and 1; the figures count every match whatever the filter.
    void paging()
    {
        QFETCH(QString, status);
        QFETCH(int, page);
        QFETCH(int, totalPages);
        QFETCH(QStringList, items);
        QList<Product> products;
        double value = 0;
        for (int i = 0; i < 41; ++i) {
            // m00, m20 and m40 out; m01 low; m02 has -1 (not out here); m03 1 of threshold 0 (not low)
            const double stock = i % 20 == 0 ? 0 : i == 1 ? 2 : i == 2 ? -1 : 10;
            products.append(product(QStringLiteral("m%1").arg(i, 2, 10, QLatin1Char('0')),
                                    QStringLiteral("Milk %1").arg(i, 2, 10, QLatin1Char('0')), stock, i == 3 ? 0 : 5,
                                    1.5));
            value += stock * 1.5;
        }
        products.append(product("x", "Bread"));
        cache(products);
        auto list = provider(status);
        QVERIFY(settled(*list));
        list->setSearch(QStringLiteral("milk"));
        list->setPage(page);
        QVERIFY(QTest::qWaitFor([&] { return list->localPage().has_value(); }, 5000));
        spin();
        QCOMPARE(list->page(), page); // as set, even beyond the last page
        QCOMPARE(list->totalPages(), totalPages);
        QCOMPARE(list->totalCount(), 41);
        QCOMPARE(list->totalStockValue(), value);
        if (items.isEmpty())
            QCOMPARE(list->items().size(), 20);
        else
            QCOMPARE(idsOf(list->items()), items);
        QCOMPARE(m_backend->count("GET", "/products"), 1); // only the first, empty search
    }

    // Typing on while answers are on their way: only the newest load changes what is shown.
    void aStaleServerAnswerIsDropped()
    {
        m_backend->on("GET", "/products", [](const RecordedRequest &request) {
            const QString search = request.query.queryItemValue("search", QUrl::FullyDecoded);
            FakeResponse answer = FakeResponse::json(serverPage({product(search.isEmpty() ? "all" : search, "X")}, 1, 1));
            if (search == QLatin1String("slow"))
                answer.after(400);
            if (search == QLatin1String("broken"))
                answer = FakeResponse::error(500, "INTERNAL", "boom").after(400);
            return answer;
        });
        auto list = provider();
        QVERIFY(settled(*list));
        list->setSearch(QStringLiteral("first"));
        QVERIFY(QTest::qWaitFor([&] { return list->pool() && !list->isLoading(); }, 5000));
        // With the pool held, each load asks the server at once.
        list->setSearch(QStringLiteral("slow"));
        list->setSearch(QStringLiteral("broken"));
        list->setSearch(QStringLiteral("fast"));
        QVERIFY(QTest::qWaitFor([&] { return m_backend->count("GET", "/products") == 5; }, 5000));
        QTest::qWait(700); // the slow and the failed answers arrive after the fast one
        QCOMPARE(idsOf(list->items()), QStringList{"fast"});
        QVERIFY(!list->error());
        QVERIFY(!list->isLoading());
        QCOMPARE(m_reported->count(), 1); // the failure is still reported
    }

    // Two loads wait for the pool together: one pool is kept, the older load's page dropped.
    void aStaleLocalAnswerIsDropped()
    {
        cache({product("a", "Apple"), product("b", "Banana"), product("c", "Cherry")});
        auto list = provider();
        QVERIFY(settled(*list));
        QVERIFY(!list->pool());
        list->setSearch(QStringLiteral("apple"));
        list->setSearch(QStringLiteral("an"));
        QVERIFY(QTest::qWaitFor([&] { return list->localPage().has_value(); }, 5000));
        spin();
        QCOMPARE(idsOf(list->items()), QStringList{"b"});
        const std::shared_ptr<const CatalogPool> pool = list->pool();
        QVERIFY(pool);
        QCOMPARE(pool.get(), awaitTask(CachedProducts(m_db.get(), m_client.get()).pool()).get()); // the shared one
        QCOMPARE(m_backend->count("GET", "/products"), 1);
    }

    void aFailedLoadKeepsWhatIsShown()
    {
        auto list = provider();
        QVERIFY(settled(*list));
        QCOMPARE(idsOf(list->items()), QStringList{"s1"});
        m_backend->on("GET", "/products", FakeResponse::error(500, "INTERNAL", "Server error"));
        awaitTask(list->refresh());
        QCOMPARE(idsOf(list->items()), QStringList{"s1"}); // products on show stay, without an error
        QVERIFY(!list->error());
        QVERIFY(!list->isLoading());

        auto empty = provider();
        QVERIFY(settled(*empty));
        QVERIFY(empty->items().isEmpty());
        QCOMPARE(empty->error(), QStringLiteral("Server error"));
    }

    // A catalogue change reloads quietly once the burst settles: no loading view, the list stays
    // until the new answer replaces it, and the answer is not the GET cache's old one.
    void aCatalogueChangeReloadsQuietly()
    {
        ApiClient::initialize(*m_client, [] {});
        cache({product("a", "Apple")});
        auto list = provider();
        QVERIFY(settled(*list));
        list->setSearch(QStringLiteral("apple"));
        QVERIFY(QTest::qWaitFor([&] { return list->localPage().has_value(); }, 5000));

        awaitTask(CachedProducts(m_db.get(), m_client.get()).upsert(product("a2", "Apple pie")));
        bool sawLoading = false;
        bool sawEmpty = false;
        connect(list.get(), &ProductsProvider::changed, this, [&] {
            sawLoading = sawLoading || list->isLoading();
            sawEmpty = sawEmpty || list->items().isEmpty();
        });
        m_timers->advance(299ms);
        spin();
        QCOMPARE(list->items().size(), 1);
        m_timers->advance(1ms);
        QVERIFY(QTest::qWaitFor([&] { return list->items().size() == 2; }, 5000));
        QVERIFY(!sawLoading);
        QVERIFY(!sawEmpty);
        QCOMPARE(idsOf(list->items()), (QStringList{"a", "a2"}));

        // With nothing local to show, the reload asks the server again, past the GET cache.
        list->setSearch(QString());
        QVERIFY(QTest::qWaitFor([&] { return !list->localPage(); }, 5000));
        const int asked = m_backend->count("GET", "/products");
        awaitTask(CachedProducts(m_db.get(), m_client.get()).remove(QStringLiteral("a2")));
        m_timers->advance(300ms);
        QVERIFY(QTest::qWaitFor([&] { return m_backend->count("GET", "/products") > asked; }, 5000));

        // Disposed: a change reloads nothing.
        list->dispose();
        spin(200);
        const int sent = m_backend->count("GET", "/products");
        const int generation = list->generation();
        awaitTask(CachedProducts(m_db.get(), m_client.get()).remove(QStringLiteral("a")));
        m_timers->advance(300ms);
        spin(200);
        QCOMPARE(m_backend->count("GET", "/products"), sent);
        QCOMPARE(list->generation(), generation);
    }

    void deleteGoesToTheServerFirst()
    {
        cache({product("a", "Apple"), product("b", "Apricot")});
        m_backend->on("DELETE", "/products/:id", FakeResponse::error(409, "IN_USE", "Product has sales"));
        auto list = provider();
        QVERIFY(settled(*list));
        list->setSearch(QStringLiteral("ap"));
        QVERIFY(QTest::qWaitFor([&] { return list->localPage().has_value(); }, 5000));
        const int generation = list->generation();
        QVERIFY_THROWS_EXCEPTION(HttpClientError, awaitTask(list->deleteProduct(QStringLiteral("a"))));
        QCOMPARE(list->generation(), generation); // no reload
        QCOMPARE(awaitTask(CachedProducts(m_db.get(), m_client.get()).allProducts()).size(), 2);

        m_backend->on("DELETE", "/products/:id", FakeResponse::json(QJsonObject{}));
        awaitTask(list->deleteProduct(QStringLiteral("a")));
        QCOMPARE(idsOf(list->items()), QStringList{"b"});
        QCOMPARE(m_backend->requestsTo("DELETE", "/products/a").size(), 2);
    }

    void aStoreSwitchStartsOver()
    {
        cache({product("a", "Apple")});
        auto list = provider(QStringLiteral("low"));
        QVERIFY(settled(*list));
        list->setSearch(QStringLiteral("apple"));
        list->setPage(3);
        QVERIFY(QTest::qWaitFor([&] { return list->pool() != nullptr; }, 5000));
        list->resetForStoreSwitch();
        QVERIFY(!list->pool());
        QVERIFY(!list->localPage());
        QCOMPARE(list->search(), QString());
        QCOMPARE(list->page(), 1);
        QCOMPARE(list->status(), QStringLiteral("low"));
        QVERIFY(settled(*list));
        list->clearStatusFilter();
        QCOMPARE(list->status(), QStringLiteral("all"));
        QVERIFY(settled(*list));
        QCOMPARE(m_backend->requestsTo("GET", "/products").last().query.queryItemValue("stockStatus"),
                 QStringLiteral("all"));
    }
};

QTEST_GUILESS_MAIN(TestProductsProvider)
#include "test_products_provider.moc"
