// The purchases list state over the fake back-end: preset ranges on the shop clock, the
// queries each filter sends, stale and failing fetches, the figures a user may or may not
// see, the selection for a bulk payment, paying with its failure, the store switch, and a
// released holder that stores nothing.
#include "api_fixture.h"
#include "await_task.h"
#include "fixtures.h"
#include "list_screen_rig.h"

#include "core/network/api_cache_manager.h"
#include "features/purchases/providers/purchases_provider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace tillora;
using namespace tillora::testing;

namespace {

QJsonObject purchaseJson(const QString &id, double total = 500, double paid = 0)
{
    return QJsonObject{{"id", id},
                       {"storeId", "st-1"},
                       {"userId", "u-1"},
                       {"purchaseDate", "2025-03-10T10:00:00.000Z"},
                       {"totalAmount", total},
                       {"paidAmount", paid},
                       {"paymentStatus", paid <= 0 ? "UNPAID" : (paid >= total ? "PAID" : "PARTIAL")},
                       {"createdAt", "2025-03-10T10:00:00.000Z"},
                       {"updatedAt", "2025-03-10T10:00:00.000Z"}};
}

FakeResponse page(const QJsonArray &rows, qint64 total = -1, qint64 pages = 1)
{
    return FakeResponse::json(
        QJsonObject{{"data", rows}, {"total", total < 0 ? rows.size() : total}, {"totalPages", pages}});
}

FakeResponse pageOf(const QStringList &ids)
{
    QJsonArray rows;
    for (const QString &id : ids)
        rows.append(purchaseJson(id));
    return page(rows);
}

FakeResponse summary(double total, double outstanding, qint64 count)
{
    return FakeResponse::json(
        QJsonObject{{"total", total}, {"paidTotal", total - outstanding}, {"outstandingTotal", outstanding}, {"count", count}});
}

} // namespace

class TestPurchasesProvider : public QObject {
    Q_OBJECT

    ShopApiFixture m_server;

    FakeBackend &backend() { return m_server.backend(); }

    void answerEverything()
    {
        backend().on("GET", "/stock-purchases", pageOf({"p1", "p2"}));
        backend().on("GET", "/stock-purchases/summary", summary(1200, 300, 2));
        backend().on("POST", "/stock-purchases/payments/bulk",
                     FakeResponse::json(QJsonObject{{"paidCount", 2}, {"totalPaid", 999.5}}));
    }

    std::unique_ptr<PurchasesProvider> provider(bool canSeeStats = true)
    {
        return std::make_unique<PurchasesProvider>(kShopZone, canSeeStats, m_server.client());
    }

    QList<QUrlQuery> queriesTo(const QString &path)
    {
        QList<QUrlQuery> out;
        for (const RecordedRequest &r : backend().requestsTo("GET", path))
            out.append(r.query);
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(m_server.start(shopClock(2025, 3, 12, 11, 0)));
        ApiCacheManager::instance().clear();
    }

    void cleanup()
    {
        m_server.stop();
        ApiCacheManager::instance().clear();
    }

    void presetRanges_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("week across a year end") << shopClock(2025, 1, 2, 9, 0) << "week"
                                                << "2024-12-27T00:00:00.000Z"
                                                << "2025-01-02T23:59:59.999Z";
        QTest::newRow("week on 7 March") << shopClock(2025, 3, 7, 9, 0) << "week"
                                         << "2025-03-01T00:00:00.000Z"
                                         << "2025-03-07T23:59:59.999Z";
        QTest::newRow("month on 14 March") << shopClock(2025, 3, 14, 9, 0) << "month"
                                           << "2025-03-01T00:00:00.000Z"
                                           << "2025-03-14T23:59:59.999Z";
        // 19:30 UTC on 31 March is already 1 April in the shop.
        QTest::newRow("the shop's date near midnight")
            << QDateTime(QDate(2025, 3, 31), QTime(19, 30), Qt::UTC) << "month"
            << "2025-04-01T00:00:00.000Z"
            << "2025-04-01T23:59:59.999Z";
        QTest::newRow("year") << shopClock(2025, 3, 5, 8, 0) << "year"
                              << "2025-01-01T00:00:00.000Z"
                              << "2025-03-05T23:59:59.999Z";
        QTest::newRow("today") << shopClock(2025, 3, 12, 0, 5) << "today"
                               << "2025-03-12T00:00:00.000Z"
                               << "2025-03-12T23:59:59.999Z";
        QTest::newRow("anything else is today") << shopClock(2025, 3, 12, 23, 55) << "decade"
                                                << "2025-03-12T00:00:00.000Z"
                                                << "2025-03-12T23:59:59.999Z";
    }

    void presetRanges()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, preset);
        QFETCH(QString, from);
        QFETCH(QString, to);
        m_server.clock().set(now);
        answerEverything();
        auto purchases = provider();
        QCOMPARE(purchases->rangeForPreset(preset), PurchasesProvider::Range(from, to));
        settle(*purchases);
    }

    // The first load: defaults, the page query, the range summary and the three figures.
    void construction()
    {
        answerEverything();
        auto purchases = provider();
        QCOMPARE(purchases->preset(), QStringLiteral("month"));
        QCOMPARE(purchases->statusFilter(), QStringLiteral("ALL"));
        QCOMPARE(purchases->page(), 1);
        QCOMPARE(purchases->totalPages(), 1);
        QVERIFY(purchases->loading());
        QVERIFY(!purchases->loaded());
        QVERIFY(!purchases->todaySummary() && !purchases->rangeSummary());
        settle(*purchases);
        QVERIFY(purchases->loaded());
        QCOMPARE(purchases->purchases().size(), 2);
        QCOMPARE(m_server.lastQuery("GET", "/stock-purchases"),
                 QStringLiteral("page=1&limit=20&from=2025-03-01T00:00:00.000Z&to=2025-03-12T23:59:59.999Z"));
        QStringList summaries;
        for (const QUrlQuery &q : queriesTo("/stock-purchases/summary"))
            summaries.append(q.query(QUrl::FullyDecoded));
        // (The range and the month ask the same: the shared client sends that once.)
        summaries.sort();
        summaries.removeDuplicates();
        QCOMPARE(summaries, (QStringList{"", "from=2025-03-01T00:00:00.000Z&to=2025-03-12T23:59:59.999Z",
                                          "from=2025-03-12T00:00:00.000Z&to=2025-03-12T23:59:59.999Z"}));
        QVERIFY(purchases->todaySummary() && purchases->monthSummary() && purchases->outstandingSummary() &&
                purchases->rangeSummary());
        QCOMPARE(purchases->outstandingSummary()->outstandingTotal, 300.0);
    }

    // Without the right to see figures only the list is ever asked for.
    void noFiguresWithoutTheRight()
    {
        answerEverything();
        auto purchases = provider(false);
        settle(*purchases);
        purchases->setPreset("week");
        settle(*purchases);
        purchases->setStatusFilter("PAID");
        settle(*purchases);
        awaitTask(purchases->refresh());
        QCOMPARE(backend().count("GET", "/stock-purchases/summary"), 0);
        QVERIFY(backend().count("GET", "/stock-purchases") >= 3);
        QVERIFY(!purchases->todaySummary() && !purchases->monthSummary() && !purchases->outstandingSummary() &&
                !purchases->rangeSummary());
    }

    void filtersAndQueries()
    {
        answerEverything();
        auto purchases = provider();
        settle(*purchases);
        QVERIFY(!purchases->hasActiveFilters());

        // Nothing changed: nothing fetched.
        QSignalSpy changed(purchases.get(), &PurchasesProvider::changed);
        purchases->setPreset("month");
        purchases->setStatusFilter("ALL");
        purchases->setSearch("");
        purchases->setPage(1);
        QCOMPARE(changed.count(), 0);

        purchases->setPage(3);
        settle(*purchases);
        purchases->setStatusFilter("PARTIAL");
        QCOMPARE(purchases->page(), 1);
        settle(*purchases);
        QVERIFY(purchases->hasActiveFilters());
        QCOMPARE(m_server.lastQuery("GET", "/stock-purchases"),
                 QStringLiteral("page=1&limit=20&from=2025-03-01T00:00:00.000Z&to=2025-03-12T23:59:59.999Z"
                                "&paymentStatus=PARTIAL"));
        // The range total covers the dates only.
        QCOMPARE(m_server.lastQuery("GET", "/stock-purchases/summary").contains("paymentStatus"), false);

        purchases->setSearch("  rice ");
        settle(*purchases);
        QVERIFY(m_server.lastQuery("GET", "/stock-purchases").endsWith("&paymentStatus=PARTIAL&search=rice"));
        // Only spaces: no search sent, but a fetch of page 1 all the same.
        purchases->setPage(2);
        settle(*purchases);
        ApiCacheManager::instance().clear();
        const int before = backend().count("GET", "/stock-purchases");
        purchases->setSearch("   ");
        QCOMPARE(purchases->page(), 1);
        settle(*purchases);
        QCOMPARE(backend().count("GET", "/stock-purchases"), before + 1);
        QVERIFY(!QUrlQuery(m_server.lastQuery("GET", "/stock-purchases")).hasQueryItem("search"));

        // Custom without a range sends no bounds; with one, the day texts as they are.
        purchases->clearFilters();
        settle(*purchases);
        purchases->setPreset("custom");
        settle(*purchases);
        QCOMPARE(m_server.lastQuery("GET", "/stock-purchases"), QStringLiteral("page=1&limit=20"));
        purchases->applyCustomRange("2025-03-01", "2025-03-10");
        settle(*purchases);
        QCOMPARE(m_server.lastQuery("GET", "/stock-purchases"),
                 QStringLiteral("page=1&limit=20&from=2025-03-01&to=2025-03-10"));
        QCOMPARE(m_server.lastQuery("GET", "/stock-purchases/summary"), QStringLiteral("from=2025-03-01&to=2025-03-10"));
        // The custom ends stay while another preset is chosen and back again.
        purchases->setPreset("year");
        settle(*purchases);
        QCOMPARE(purchases->customFrom(), QStringLiteral("2025-03-01"));
        purchases->setCustomRange("", "2025-03-11");
        QCOMPARE(purchases->preset(), QStringLiteral("year"));
        purchases->setPreset("custom");
        settle(*purchases);
        QCOMPARE(m_server.lastQuery("GET", "/stock-purchases"), QStringLiteral("page=1&limit=20&to=2025-03-11"));

        // Reset: every filter back, and always a fetch.
        purchases->clearFilters();
        QVERIFY(!purchases->hasActiveFilters());
        QCOMPARE(purchases->customTo(), QString());
        settle(*purchases);
        ApiCacheManager::instance().clear();
        const int lists = backend().count("GET", "/stock-purchases");
        purchases->clearFilters();
        settle(*purchases);
        QCOMPARE(backend().count("GET", "/stock-purchases"), lists + 1);
        purchases->setPreset("today");
        QVERIFY(purchases->hasActiveFilters());
        settle(*purchases);
    }

    // Three quick changes answered out of order: only the last shows, and the loading state
    // lasts until it has arrived. The three requests travel on their own connections and may
    // reach the server in any order, so each answer is chosen by the range it asks for.
    void onlyTheLastAnswerShows()
    {
        answerEverything();
        auto purchases = provider();
        settle(*purchases);
        const QString today = purchases->rangeForPreset("today").first.value_or(QString());
        QVERIFY(!today.isEmpty());
        backend().on("GET", "/stock-purchases", [today](const RecordedRequest &request) {
            const QString from = request.query.queryItemValue("from", QUrl::FullyDecoded);
            if (from == today)
                return pageOf({"today"}).after(2000);
            if (from.startsWith("2001-"))
                return pageOf({"custom"}).after(50);
            return pageOf({"week"}).after(300);
        });
        purchases->setPreset("week");
        purchases->applyCustomRange("2001-01-01", "2001-01-31");
        purchases->setPreset("today");
        QTest::qWait(400);
        QVERIFY(purchases->loading());
        QCOMPARE(purchases->purchases().value(0).id, QStringLiteral("p1"));
        QTRY_VERIFY_WITH_TIMEOUT(!purchases->loading(), 10000);
        QCOMPARE(purchases->purchases().value(0).id, QStringLiteral("today"));
        QTest::qWait(50);
    }

    void failures()
    {
        answerEverything();
        backend().on("GET", "/stock-purchases", FakeResponse::error(500, "BOOM", "Purchases are resting"));
        auto purchases = provider();
        settle(*purchases);
        QVERIFY(purchases->loaded());
        QCOMPARE(purchases->error(), std::optional<QString>("Purchases are resting"));
        backend().on("GET", "/stock-purchases", pageOf({"p1"}));
        purchases->setPage(3);
        settle(*purchases);
        QVERIFY(!purchases->error());
        // A page held: a failed refetch keeps it and shows no error.
        backend().on("GET", "/stock-purchases", FakeResponse::error(500, "BOOM", "Down"));
        purchases->setPage(4);
        settle(*purchases);
        QCOMPARE(purchases->purchases().size(), 1);
        QVERIFY(!purchases->error());

        // The range summary fails silently; a fixed figure is reported and keeps its value.
        backend().on("GET", "/stock-purchases", pageOf({"p1"}));
        backend().on("GET", "/stock-purchases/summary", FakeResponse::error(500, "BOOM", "No figures"));
        ApiCacheManager::instance().clear();
        ReportedErrors reported;
        purchases->setPage(5);
        settle(*purchases);
        QVERIFY(!reported.anyContext("PurchasesProvider"));
        QCOMPARE(purchases->rangeSummary()->total, 1200.0);
        awaitTask(purchases->fetchStatic());
        QCOMPARE(reported.count(), 3);
        QVERIFY(reported.anyContext("PurchasesProvider.summary"));
        QCOMPARE(purchases->todaySummary()->total, 1200.0);
    }

    // Payable means owing at least a cent once rounded.
    void payable_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("payable");
        QTest::addColumn<double>("owed");
        QTest::newRow("a fraction of a cent left") << 100.0 << 99.996 << false << 0.0;
        QTest::newRow("one cent") << 100.0 << 99.99 << true << 0.01;
        QTest::newRow("paid in full") << 500.0 << 500.0 << false << 0.0;
        QTest::newRow("overpaid") << 500.0 << 520.0 << false << 0.0;
        QTest::newRow("unpaid") << 1250.5 << 0.0 << true << 1250.5;
    }

    void payable()
    {
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(bool, payable);
        QFETCH(double, owed);
        backend().on("GET", "/stock-purchases", page({purchaseJson("p1", total, paid)}));
        backend().on("GET", "/stock-purchases/summary", summary(0, 0, 0));
        auto purchases = provider();
        settle(*purchases);
        QCOMPARE(purchases->payable().size(), payable ? 1 : 0);
        QCOMPARE(purchases->hasPayable(), payable);
        purchases->toggleSelectAll();
        QCOMPARE(purchases->selectedIds().size(), payable ? 1 : 0);
        QCOMPARE(purchases->allPayableSelected(), payable);
        QCOMPARE(purchases->selectedTotal(), owed);
    }

    // The selection belongs to the loaded page: the total rounds by two decimals, select-all
    // flips, a filter change empties it and a refetch drops what is no longer owed.
    void selection()
    {
        backend().on("GET", "/stock-purchases",
                     page({purchaseJson("a", 100, 98.885), purchaseJson("b", 10, 10), purchaseJson("c", 0.5, 0.27)}));
        backend().on("GET", "/stock-purchases/summary", summary(0, 0, 0));
        auto purchases = provider();
        settle(*purchases);
        QSignalSpy changed(purchases.get(), &PurchasesProvider::changed);
        purchases->startSelecting("c");
        QVERIFY(purchases->selecting());
        QCOMPARE(changed.count(), 1);
        purchases->toggleSelected("a");
        QCOMPARE(purchases->selectedIds(), (QStringList{"c", "a"}));
        // 1.115 (or 1.12 by its binary value) + 0.23, written with two decimals and read back.
        QCOMPARE(purchases->selectedTotal(), toTwoDecimals(toTwoDecimals(100 - 98.885) + 0.23));
        QVERIFY(purchases->allPayableSelected());
        purchases->toggleSelectAll();
        QVERIFY(purchases->selectedIds().isEmpty());
        purchases->toggleSelectAll();
        QCOMPARE(purchases->selectedIds(), (QStringList{"a", "c"}));
        QCOMPARE(changed.count(), 4);

        // Paid elsewhere meanwhile: gone from the selection with the next answer.
        backend().on("GET", "/stock-purchases",
                     page({purchaseJson("a", 100, 100), purchaseJson("b", 10, 10), purchaseJson("c", 0.5, 0.27)}));
        ApiCacheManager::instance().clear();
        awaitTask(purchases->refresh());
        QCOMPARE(purchases->selectedIds(), QStringList{"c"});
        QVERIFY(purchases->selecting());

        purchases->setStatusFilter("UNPAID");
        QVERIFY(purchases->selectedIds().isEmpty());
        QVERIFY(purchases->selecting());
        settle(*purchases);
        purchases->toggleSelected("c");
        purchases->cancelSelecting();
        QVERIFY(!purchases->selecting() && purchases->selectedIds().isEmpty());
    }

    void paying()
    {
        answerEverything();
        auto purchases = provider();
        settle(*purchases);
        purchases->startSelecting("p2");
        purchases->toggleSelected("p1");
        const int lists = backend().count("GET", "/stock-purchases");
        const int figures = backend().count("GET", "/stock-purchases/summary");
        QCoro::Task<BulkPayResult> pay = purchases->paySelected("BKASH");
        QVERIFY(purchases->paying());
        const BulkPayResult paid = awaitTask(std::move(pay));
        QCOMPARE(paid, (BulkPayResult{2, 999.5}));
        const QList<RecordedRequest> posts = backend().requestsTo("POST", "/stock-purchases/payments/bulk");
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts[0].json().toObject();
        QCOMPARE(body.value("paymentMethod").toString(), QStringLiteral("BKASH"));
        QCOMPARE(body.value("purchaseIds").toArray(), (QJsonArray{"p2", "p1"}));
        QVERIFY(!purchases->paying() && !purchases->selecting() && purchases->selectedIds().isEmpty());
        // Reloaded before the answer came back.
        QCOMPARE(backend().count("GET", "/stock-purchases"), lists + 1);
        QVERIFY(backend().count("GET", "/stock-purchases/summary") >= figures + 3);

        // A refusal reaches the caller; the selection stays for another try.
        backend().on("POST", "/stock-purchases/payments/bulk",
                     FakeResponse::error(400, "NOTHING_DUE", "Nothing left to pay"));
        purchases->startSelecting("p1");
        QVERIFY_THROWS_EXCEPTION(HttpClientError, awaitTask(purchases->paySelected("CASH")));
        QVERIFY(!purchases->paying());
        QVERIFY(purchases->selecting());
        QCOMPARE(purchases->selectedIds(), QStringList{"p1"});
    }

    // A store switch leaves selection mode: no bulk payment can carry the old store's ids.
    void storeSwitch()
    {
        answerEverything();
        auto purchases = provider();
        settle(*purchases);
        purchases->setPreset("year");
        purchases->setSearch("tea");
        settle(*purchases);
        purchases->startSelecting("p1");
        const int figures = backend().count("GET", "/stock-purchases/summary");
        // (Another store's answers are cached apart; here the store id stays the same.)
        ApiCacheManager::instance().clear();
        purchases->resetForStoreSwitch();
        QVERIFY(!purchases->selecting());
        QVERIFY(purchases->selectedIds().isEmpty());
        QVERIFY(purchases->purchases().isEmpty());
        QVERIFY(!purchases->loaded() && purchases->loading());
        QVERIFY(!purchases->todaySummary() && !purchases->rangeSummary());
        QCOMPARE(purchases->preset(), QStringLiteral("month"));
        QCOMPARE(purchases->search(), QString());
        settle(*purchases);
        QVERIFY(backend().count("GET", "/stock-purchases/summary") >= figures + 3);
        QVERIFY(purchases->loaded());
        QCOMPARE(m_server.lastQuery("GET", "/stock-purchases"),
                 QStringLiteral("page=1&limit=20&from=2025-03-01T00:00:00.000Z&to=2025-03-12T23:59:59.999Z"));
    }

    // Disposed: nothing notifies, and a payment answered afterwards loads nothing again. A
    // destroyed holder is never written to.
    void releasedHoldersStoreNothing()
    {
        answerEverything();
        backend().on("GET", "/stock-purchases", pageOf({"p1"}).after(150));
        auto purchases = provider();
        QTRY_VERIFY(!purchases->loading());
        backend().on("POST", "/stock-purchases/payments/bulk",
                     FakeResponse::json(QJsonObject{{"paidCount", 1}, {"totalPaid", 500}}).after(150));
        purchases->startSelecting("p1");
        QCoro::Task<BulkPayResult> pay = purchases->paySelected("CASH");
        QSignalSpy changed(purchases.get(), &PurchasesProvider::changed);
        const int lists = backend().count("GET", "/stock-purchases");
        purchases->dispose();
        purchases->toggleSelected("p1");
        QCOMPARE(awaitTask(std::move(pay)), (BulkPayResult{1, 500}));
        purchases->setPage(2);
        QTest::qWait(300);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(backend().count("GET", "/stock-purchases"), lists);

        auto released = provider();
        QCoro::Task<void> refreshing = released->refresh();
        released.reset();
        awaitTask(std::move(refreshing));
        QTest::qWait(300);
    }
};

QTEST_GUILESS_MAIN(TestPurchasesProvider)
#include "test_purchases_provider.moc"
