// The inventory list state over a real product cache (temporary database) and the screen's
// state: the query mapping, the sort of the page on show, which setters query again and which
// only notify, a failed first query, the route's inputs, the layout by width, the row cursor,
// the store switch and what the adjust modal's answer leads to.
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "record_screen_rig.h"

#include "core/db/app_database.h"
#include "core/network/api_cache_manager.h"
#include "core/network/http_client.h"
#include "core/offline/cached_products.h"
#include "core/providers/app_state_provider.h"
#include "core/router/return_to.h"
#include "features/inventory/providers/inventory_provider.h"
#include "features/inventory/screens/inventory_screen_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

const QString kStore = QStringLiteral("st-1");

Product product(const QString &id, const QString &name, double stock, double cost = 10, qint64 threshold = 5)
{
    Product p = shelfProduct(kStore, id, name, stock, threshold);
    p.costPrice = cost;
    p.sellingPrice = cost + 5;
    return p;
}

// Catalogue order (name, then id): Apple, Bread, Cola, Dates, Eggs, apple.
QList<Product> shelf()
{
    return {product("a", "Apple", 20, 2),  product("b", "Bread", 0, 3),  product("c", "Cola", 3, 4),
            product("d", "Dates", -2, 5),  product("e", "Eggs", 9, 0),   product("f", "apple", 4, 1)};
}

} // namespace

class TestInventoryScreen : public ProductCacheTest {
    Q_OBJECT

    std::unique_ptr<AppStateProvider> m_appState;
    RecordingNavigator m_navigator{QStringLiteral("/inventory?filter=low")};
    QList<Product> m_opened;
    AdjustInventoryResult m_answer;

    CachedProducts catalogue() const { return CachedProducts(m_db.get(), m_client.get()); }

    std::unique_ptr<InventoryProvider> provider(const QString &filter = QStringLiteral("all"),
                                                std::optional<QString> search = std::nullopt)
    {
        return std::make_unique<InventoryProvider>(catalogue(), filter, search, *m_timers);
    }

    std::unique_ptr<InventoryScreenState> screen(QVariant q, QVariant filter)
    {
        InventoryScreenServices services;
        services.catalogue = catalogue();
        services.appState = m_appState.get();
        services.navigator = &m_navigator;
        services.timers = m_timers.get();
        services.openModal = [this](Product p) -> QCoro::Task<AdjustInventoryResult> {
            m_opened.append(p);
            co_return m_answer;
        };
        auto state = std::make_unique<InventoryScreenState>(std::move(services));
        state->setQ(q);
        state->setFilter(filter);
        state->start();
        return state;
    }

    static bool settled(const InventoryProvider &p)
    {
        return QTest::qWaitFor([&] { return p.isLoadedOnce() && !p.isLoading(); }, 5000);
    }

private slots:
    void init()
    {
        QVERIFY(openCatalogue(kStore));
        m_appState = std::make_unique<AppStateProvider>(ApiCacheManager::instance());
        m_backend->on("GET", "/products/sync",
                      FakeResponse::json(QJsonObject{{"changed", QJsonArray()}, {"deletedIds", QJsonArray()},
                                                     {"cursor", QJsonValue()}, {"hasMore", false}}));
        awaitTask(m_db->saveProductCache(kStore, shelf(), std::nullopt));
        m_opened.clear();
        m_answer = {};
        m_navigator.visited.clear();
    }

    void cleanup()
    {
        // The process-wide delta sync must not outlive this test's client.
        QTRY_VERIFY(!CachedProducts::isRefreshing());
        m_appState.reset();
        closeCatalogue();
    }

    void sortsThePageOnShow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("ids");
        // Out (0 and -2) first, then low, then ok; ties keep the catalogue's order.
        QTest::newRow("status") << "status" << QStringList{"b", "d", "c", "f", "a", "e"};
        QTest::newRow("stock") << "stock" << QStringList{"d", "b", "c", "f", "e", "a"};
        // By code unit: upper case before lower case.
        QTest::newRow("name") << "name" << QStringList{"a", "b", "c", "d", "e", "f"};
        // cost × stock descending: a 40, c 12, f 4, b 0 and e 0 (page order), d -10 last.
        QTest::newRow("value") << "value" << QStringList{"a", "c", "f", "b", "e", "d"};
        QTest::newRow("unknown keeps the page") << "other" << QStringList{"a", "b", "c", "d", "e", "f"};
    }
    void sortsThePageOnShow()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, ids);
        auto list = provider();
        QVERIFY(settled(*list));
        const int generation = list->generation();
        QSignalSpy notified(list.get(), &InventoryProvider::changed);
        list->setSort(key);
        QCOMPARE(idsOf(list->sortedProducts()), ids);
        // No query and no loading view for a sort.
        QCOMPARE(list->generation(), generation);
        QVERIFY(!list->isLoading());
        QCOMPARE(notified.count(), key == "status" ? 0 : 1);
    }

    void settersQueryOnlyOnAChange()
    {
        auto list = provider(QStringLiteral("all"), QStringLiteral(""));
        QVERIFY(settled(*list));
        QCOMPARE(list->search(), QString());
        QCOMPARE(list->totalCount(), 6);
        int generation = list->generation();
        list->setFilter(QStringLiteral("all"));
        list->setSearch(QString());
        list->setPage(1);
        QCOMPARE(list->generation(), generation);

        list->setPage(3);
        QCOMPARE(list->generation(), ++generation);
        QVERIFY(settled(*list));
        list->setFilter(QStringLiteral("low"));
        QCOMPARE(list->generation(), ++generation); // one query, already on page 1
        QCOMPARE(list->page(), 1);
        QVERIFY(settled(*list));
        // Negative stock counts as out for the views but is listed under "all" only.
        QCOMPARE(idsOf(list->sortedProducts()), (QStringList{"c", "f"}));
        list->setFilter(QStringLiteral("out"));
        QVERIFY(settled(*list));
        QCOMPARE(idsOf(list->sortedProducts()), QStringList{"b"});
        // The counts follow the search, not the filter.
        QCOMPARE(list->totalCount(), 6);

        list->setSort(QStringLiteral("name"));
        list->setPage(2);
        list->setSearch(QStringLiteral(" COLA"));
        QCOMPARE(list->page(), 1);
        QCOMPARE(list->search(), QStringLiteral(" COLA")); // as typed
        list->resetForStoreSwitch();
        QCOMPARE(list->filter(), QStringLiteral("all"));
        QCOMPARE(list->search(), QString());
        QCOMPARE(list->sort(), QStringLiteral("name"));
        QVERIFY(settled(*list));
        QCOMPARE(list->itemCount(), 6);

        // A catalogue change queries again quietly, until disposed.
        generation = list->generation();
        awaitTask(catalogue().upsert(product("g", "Ginger", 1)));
        m_timers->advance(300ms);
        QTRY_COMPARE(list->itemCount(), 7);
        QCOMPARE(list->generation(), generation + 1);
        list->dispose();
        QVERIFY(!list->isWatching());
        QSignalSpy notified(list.get(), &InventoryProvider::changed);
        awaitTask(catalogue().upsert(product("h", "Honey", 1)));
        m_timers->advance(300ms);
        list->setSort(QStringLiteral("stock"));
        QTest::qWait(50);
        QCOMPARE(notified.count(), 0);
    }

    // Nothing cached and no server: the error text, with loaded-once, and no page.
    void failedFirstQuery()
    {
        awaitTask(m_db->saveProductCache(kStore, QList<Product>(), std::nullopt));
        m_backend->on("GET", "/products", FakeResponse::error(500, "BOOM", "Catalogue down"));
        auto list = provider();
        QVERIFY(settled(*list));
        QCOMPARE(list->error().value_or(QString()), QStringLiteral("Catalogue down"));
        QCOMPARE(list->itemCount(), 0);
        QVERIFY(m_reported->anyContext(QStringLiteral("InventoryProvider.fetch")));
    }

    // Another screen has decoded the catalogue already: the first page arrives while the list
    // state is built, and the screen must still show it and count it for the cursor.
    void aWarmCatalogueShowsAtOnce()
    {
        QCOMPARE(awaitTask(catalogue().find()).products.size(), 6);
        InventoryScreenServices services;
        services.catalogue = catalogue();
        services.navigator = &m_navigator;
        services.timers = m_timers.get();
        InventoryScreenState state(std::move(services));
        QSignalSpy rows(&state, &InventoryScreenState::rowsChanged);
        state.start();
        QVERIFY(settled(*state.provider()));
        QVERIFY(rows.count() >= 1);
        QCOMPARE(state.rows().size(), 6);
        QCOMPARE(state.cursor()->rowCount(), 6);
    }

    void routeInputs_data()
    {
        QTest::addColumn<QVariant>("q");
        QTest::addColumn<QVariant>("filter");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QVariant() << QVariant() << "" << "all";
        QTest::newRow("low") << QVariant() << QVariant("low") << "" << "low";
        QTest::newRow("out") << QVariant() << QVariant("out") << "" << "out";
        QTest::newRow("other filter") << QVariant() << QVariant("alerts") << "" << "all";
        QTest::newRow("upper case") << QVariant() << QVariant("LOW") << "" << "all";
        QTest::newRow("empty q") << QVariant("") << QVariant() << "" << "all";
        QTest::newRow("q") << QVariant("C++ #1") << QVariant("low") << "C++ #1" << "low";
    }
    void routeInputs()
    {
        QFETCH(QVariant, q);
        QFETCH(QVariant, filter);
        QFETCH(QString, search);
        QFETCH(QString, expected);
        auto state = screen(q, filter);
        QCOMPARE(state->provider()->filter(), expected);
        QCOMPARE(state->provider()->search(), search);
    }

    void layoutFollowsTheWidth()
    {
        auto state = screen(QVariant(), QVariant());
        QCOMPARE(state->layout(), QStringLiteral("grid"));
        state->setWidth(1024);
        state->setChosenLayout(QStringLiteral("list"));
        QCOMPARE(state->layout(), QStringLiteral("list"));
        state->setWidth(700);
        QCOMPARE(state->layout(), QStringLiteral("grid"));
        state->setWidth(767);
        QCOMPARE(state->layout(), QStringLiteral("grid"));
        state->setWidth(768);
        QCOMPARE(state->layout(), QStringLiteral("list"));
    }

    // Every notification clears the cursor; Enter opens the cursor's row of the sorted rows,
    // and the modal's answer decides what follows.
    void cursorAndModalAnswers()
    {
        auto state = screen(QVariant(), QVariant());
        QVERIFY(settled(*state->provider()));
        QCOMPARE(state->rowCount(), 6);
        state->cursor()->step(1);
        state->cursor()->step(1);
        QCOMPARE(state->cursor()->activeRow(), 1);
        m_answer = AdjustInventoryResult::saved();
        const int generation0 = state->provider()->generation();
        state->cursor()->open();
        QCOMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.at(0).id, QStringLiteral("d")); // status order: b, d, …
        // Saved: a normal query, which clears the cursor.
        QTRY_VERIFY(state->provider()->generation() > generation0);
        QCOMPARE(state->cursor()->activeRow(), -1);
        QVERIFY(settled(*state->provider()));

        m_answer = AdjustInventoryResult::createPurchase(QStringLiteral("p+1&x"));
        const int generation = state->provider()->generation();
        state->openRow(0);
        QTRY_COMPARE(m_navigator.visited.size(), 1);
        QCOMPARE(m_navigator.visited.at(0), QStringLiteral("/purchases/new?productId=p%2B1%26x&returnTo=%2Finventory%3Ffilter%3Dlow"));
        QCOMPARE(state->provider()->generation(), generation);

        m_answer = {};
        state->openRow(99); // no such row
        state->openRow(2);
        QTest::qWait(20);
        QCOMPARE(m_opened.size(), 3);
        QCOMPARE(state->provider()->generation(), generation);
    }

    // A store switch resets search, filter and page (not the sort, not the layout), after the
    // frame; a generation other than 0 at the start resets once too.
    void storeSwitchResets()
    {
        auto state = screen(QVariant("cola"), QVariant("low"));
        state->provider()->setSort(QStringLiteral("name"));
        state->setWidth(1280);
        state->setChosenLayout(QStringLiteral("list"));
        m_appState->bumpStoreGeneration();
        QCOMPARE(state->provider()->filter(), QStringLiteral("low")); // not yet: after the frame
        QTRY_COMPARE(state->provider()->filter(), QStringLiteral("all"));
        QCOMPARE(state->provider()->search(), QString());
        QCOMPARE(state->provider()->sort(), QStringLiteral("name"));
        QCOMPARE(state->layout(), QStringLiteral("list"));
        QCOMPARE(state->storeGenerationSeen(), 1);

        auto later = screen(QVariant(), QVariant("out"));
        QTRY_COMPARE(later->provider()->filter(), QStringLiteral("all"));
        // Gone before the frame: nothing runs.
        auto gone = screen(QVariant(), QVariant("out"));
        gone.reset();
        QTest::qWait(20);
    }
};

QTEST_MAIN(TestInventoryScreen)
#include "test_inventory_screen.moc"
