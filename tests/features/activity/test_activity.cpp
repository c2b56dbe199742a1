// The activity REST client and the activity state against the fake back-end: query keys in
// their order and encoding, empty and broken answers, the type filter on every tab, date
// ranges on the shop clock, page resets and the step back from a page past the end, stale
// answers of rows and figures, failures with and without rows, store switches and disposal.
#include "api_fixture.h"
#include "await_task.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "list_screen_rig.h"

#include "core/network/api_cache_manager.h"
#include "domain/malformed_response.h"
#include "features/activity/data/activity_api_service.h"
#include "features/activity/providers/activity_provider.h"
#include "features/activity/screens/activity_screen_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The feedType key tells the feed which kind of record the row is. The receipt number follows from
// the id, so "s2" gives "R-s2"; the same row also serves as an answer of the sales list.
QJsonObject saleRow(const QString &id)
{
    return QJsonObject{{"feedType", "sale"},
                       {"id", id},
                       {"receiptNumber", "R-" + id},
                       {"total", 120},
                       {"status", "COMPLETED"},
                       {"createdAt", "2025-03-15T08:00:00.000Z"}};
}

// The id is built from the product name, so "Salt" gives "adj-Salt" and rows for different
// products have different ids.
QJsonObject adjustmentRow(const QString &product)
{
    return QJsonObject{{"feedType", "adjustment"},
                       {"id", "adj-" + product},
                       {"productName", product},
                       {"type", "DAMAGE"},
                       {"quantity", -2},
                       {"createdAt", "2025-03-15T08:00:00.000Z"}};
}

// The type is PAYMENT whatever filter was asked, since the fake answers don't filter their rows.
QJsonObject customerRow(const QString &name)
{
    return QJsonObject{{"feedType", "customer"},
                       {"id", "tx-" + name},
                       {"customerName", name},
                       {"type", "PAYMENT"},
                       {"amount", 50},
                       {"createdAt", "2025-03-15T08:00:00.000Z"}};
}

// The total counts only the rows given here, while totalPages is independent of them. pageOf({},
// 9) is thus an empty page that claims nine pages, which several tests use to keep or move the
// page number.
FakeResponse pageOf(const QJsonArray &rows, int totalPages = 1)
{
    return FakeResponse::json(QJsonObject{{"data", rows}, {"total", rows.size()}, {"totalPages", totalPages}});
}

// Makes one sale per id, in the order given, so a test can tell from the first row's id which
// answer is on show.
FakeResponse salesPage(const QStringList &ids, int totalPages = 1)
{
    QJsonArray rows;
    for (const QString &id : ids)
        rows.append(saleRow(id));
    return pageOf(rows, totalPages);
}

// The three figures are often given the same number, such as 9, 9, 9, so that one glance at any of
// them tells which answer was stored.
FakeResponse insights(double total, int movements, int alerts)
{
    return FakeResponse::json(QJsonObject{{"totalSalesToday", total}, {"movementsToday", movements}, {"alertsToday", alerts}});
}

} // namespace

// Each test function, and each row of a table, gets a server started by init and stopped by
// cleanup. Providers are locals of the tests, so they are gone before the server stops. What the
// back-end should answer is set first, then the provider is made, then the test waits on loading()
// or on a value.
class TestActivity : public QObject {
    Q_OBJECT

    ShopApiFixture m_server;

    FakeBackend &backend() { return m_server.backend(); }
    // Making a provider already starts loading the rows and the figures, so answers and clock have
    // to be set before this call.
    std::unique_ptr<ActivityProvider> provider()
    {
        return std::make_unique<ActivityProvider>(kShopZone, m_server.client());
    }
    // Every activity endpoint answers one page of `rows` (the feed a sale), the figures zeros.
    void serveEverything()
    {
        // These are standing answers: a test that needs another one calls on() again for the same
        // path afterwards.
        backend().on("GET", "/activity/feed", salesPage({"f1"}));
        backend().on("GET", "/sales", pageOf({saleRow("s1")}));
        backend().on("GET", "/activity/stock-adjustments", pageOf({adjustmentRow("Salt")}));
        backend().on("GET", "/activity/customer-transactions", pageOf({customerRow("Rina")}));
        backend().on("GET", "/activity/sale-events",
                     pageOf({QJsonObject{{"id", "s1"}, {"receiptNumber", "R-1"}, {"type", "VOID"}}}));
        backend().on("GET", "/activity/insights", insights(0, 0, 0));
    }
    // Waits for the provider to settle and answers the query of the last request to `path`.
    QString settledQuery(ActivityProvider &activity, const QString &path)
    {
        // The wait runs the event loop for up to five seconds. On a timeout the marker text is
        // returned, so the caller's comparison fails and shows the reason instead of an old query.
        if (!QTest::qWaitFor([&] { return !activity.loading(); }, 5000))
            return QStringLiteral("<still loading>");
        return m_server.lastQuery("GET", path);
    }

private slots:
    // The expected date bounds in most tests follow from this moment; dateRanges sets its own.
    void init()
    {
        // Saturday 15 March 2025, 10:30 in the shop.
        QVERIFY(m_server.start(shopClock(2025, 3, 15, 10, 30)));
    }

    void cleanup() { m_server.stop(); }

    // The expected queries are whole strings, so the order of the keys and the absence of a key
    // are checked along with the values.
    void serviceQueries_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::newRow("feed, sources only") << "feed-bare"
                                            << "/activity/feed"
                                            << "page=1&limit=20&sources=sales,adjustments,customers";
        QTest::newRow("feed, every key in order")
            << "feed-full"
            << "/activity/feed"
            << "page=3&limit=20&from=2025-03-14T00:00:00.000Z&to=2025-03-15T00:00:00.000Z&search=1+1 & tea"
               "&sources=adjustments&salesStatus=VOIDED&adjustmentType=RETURN&customerTxType=CREDIT";
        // The call is given both a search and a type, and neither may show up in the query.
        QTest::newRow("events never search or type") << "events"
                                                     << "/activity/sale-events"
                                                     << "page=2&limit=20&from=2025-03-15T00:00:00.000Z";
        // The type "all" means no filter and is dropped instead of being sent as a value.
        QTest::newRow("stock, type all left out") << "stock-all"
                                                  << "/activity/stock-adjustments"
                                                  << "page=1&limit=20";
        // Here type comes before search, whereas the feed puts search ahead of its own filter
        // keys.
        QTest::newRow("stock, type then search") << "stock-damage"
                                                 << "/activity/stock-adjustments"
                                                 << "page=1&limit=20&from=2025-03-15T00:00:00.000Z&type=DAMAGE&search=salt";
        QTest::newRow("customers, empty search left out") << "customers-empty"
                                                          << "/activity/customer-transactions"
                                                          << "page=1&limit=20&type=CREDIT";
        // Only a search of no length is left out. One blank is sent untrimmed, and the screen
        // treats it as a search as well.
        QTest::newRow("customers, a blank search sent as it is") << "customers-blank"
                                                                 << "/activity/customer-transactions"
                                                                 << "page=1&limit=20&search= ";
    }

    void serviceQueries()
    {
        QFETCH(QString, call);
        QFETCH(QString, path);
        QFETCH(QString, query);
        ActivityApiService api(m_server.client());
        // The rows don't matter here, so an empty page is enough; the test looks at the request.
        backend().on("GET", path, pageOf({}));
        ActivityQuery q;
        // Set for every call, though only the feed's query carries it. The other rows thereby
        // check that sources doesn't leak into their endpoints.
        q.sources = QStringLiteral("sales,adjustments,customers");
        if (call == QLatin1String("feed-bare")) {
            awaitTask(api.getFeed(q));
        } else if (call == QLatin1String("feed-full")) {
            q.page = 3;
            q.from = QStringLiteral("2025-03-14T00:00:00.000Z");
            q.to = QStringLiteral("2025-03-15T00:00:00.000Z");
            q.search = QStringLiteral("1+1 & tea");
            q.sources = QStringLiteral("adjustments");
            q.salesStatus = QStringLiteral("VOIDED");
            q.adjustmentType = QStringLiteral("RETURN");
            q.customerTxType = QStringLiteral("CREDIT");
            q.type = QStringLiteral("DAMAGE"); // not a key of the feed
            awaitTask(api.getFeed(q));
            // "+" and "&" arrive as typed: no space, no extra key.
            const RecordedRequest sent = backend().requests().last();
            QCOMPARE(sent.query.queryItemValue("search", QUrl::FullyDecoded), QStringLiteral("1+1 & tea"));
            // page, limit, from, to, search, sources and the three filter keys make nine; the type
            // set above would be a tenth.
            QCOMPARE(sent.query.queryItems().size(), 9);
        } else if (call == QLatin1String("events")) {
            q.page = 2;
            q.from = QStringLiteral("2025-03-15T00:00:00.000Z");
            q.search = QStringLiteral("ignored");
            q.type = QStringLiteral("VOID");
            awaitTask(api.getSaleEvents(q));
        } else if (call == QLatin1String("stock-all")) {
            q.type = QStringLiteral("all");
            awaitTask(api.getStockAdjustments(q));
        } else if (call == QLatin1String("stock-damage")) {
            q.from = QStringLiteral("2025-03-15T00:00:00.000Z");
            q.type = QStringLiteral("DAMAGE");
            q.search = QStringLiteral("salt");
            awaitTask(api.getStockAdjustments(q));
        } else if (call == QLatin1String("customers-empty")) {
            q.type = QStringLiteral("CREDIT");
            q.search = QString();
            awaitTask(api.getCustomerTransactions(q));
        } else {
            // The search is one blank and the type is left at its default, so this branch must
            // send no type key.
            q.search = QStringLiteral(" ");
            awaitTask(api.getCustomerTransactions(q));
        }
        QCOMPARE(m_server.lastQuery("GET", path), query);
    }

    void serviceAnswers()
    {
        ActivityApiService api(m_server.client());
        // Each endpoint answers a bare JSON null. The reader takes that as an empty page with zero
        // pages, or as figures that are all zero, not as a failure.
        for (const char *path : {"/activity/feed", "/activity/sale-events", "/activity/customer-transactions",
                                 "/activity/stock-adjustments", "/activity/insights"})
            backend().on("GET", path, FakeResponse::json(QJsonValue()));
        const ActivityQuery q;
        QCOMPARE(awaitTask(api.getFeed(q)).totalPages, 0);
        QVERIFY(awaitTask(api.getSaleEvents(q)).data.isEmpty());
        QVERIFY(awaitTask(api.getCustomerTransactions(q)).data.isEmpty());
        QCOMPARE(awaitTask(api.getStockAdjustments(q)).totalPages, 0);
        QCOMPARE(awaitTask(api.getInsights()), ActivityInsightsData{});
        QCOMPARE(m_server.lastQuery("GET", "/activity/insights"), QString());

        // One row of an unknown kind fails the whole page.
        backend().on("GET", "/activity/feed",
                     pageOf({saleRow("s1"), QJsonObject{{"feedType", "expense"}, {"id", "e1"}}}));
        // The same feed query was already answered above. Emptying the cache makes the next call
        // ask the server again, and it does the same for the figures checked below.
        ApiCacheManager::instance().clear();
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(api.getFeed(q)));
        // Null is accepted as no figures, but an array is the wrong shape and has to throw.
        backend().on("GET", "/activity/insights", FakeResponse::json(QJsonArray{}));
        QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(api.getInsights()));
    }

    void freshProvider()
    {
        serveEverything();
        backend().on("GET", "/activity/insights", insights(1520.5, 7, 2));
        auto activity = provider();
        QCOMPARE(activity->activeTab(), QStringLiteral("all"));
        QCOMPARE(activity->dateFilter(), QStringLiteral("today"));
        QCOMPARE(activity->typeFilter(), QStringLiteral("all"));
        // A new provider starts on "today", and that date alone counts as an active filter. It
        // stops counting once the date is "all", as checked further down.
        QVERIFY(activity->hasActiveFilters());
        QVERIFY(activity->loading());
        QVERIFY(!activity->hasLoaded());
        // Before the first answer there is one page, not zero, and the figures read 0.
        QCOMPARE(activity->timelineTotalPages(), 1);
        QCOMPARE(activity->alertsToday(), 0);
        QCOMPARE(settledQuery(*activity, "/activity/feed"),
                 QStringLiteral("page=1&limit=20&from=2025-03-15T00:00:00.000Z&sources=sales,adjustments,customers"));
        QVERIFY(activity->hasLoaded());
        QVERIFY(!activity->error());
        // The figures come by their own request, which loading() doesn't cover, so they may arrive
        // after the feed has settled and need their own wait.
        QTRY_COMPARE(activity->alertsToday(), 2);
        QCOMPARE(activity->movementsToday(), 7);
        QCOMPARE(activity->totalSalesToday(), 1520.5);
        QCOMPARE(backend().count("GET", "/activity/insights"), 1);
        // Only the active tab's list is fetched; the sales list stays unasked while the feed is on
        // show.
        QCOMPARE(backend().count("GET", "/sales"), 0);

        // The feed's records in server order; none on another tab.
        backend().on("GET", "/activity/feed", pageOf({adjustmentRow("Salt"), saleRow("s2"), customerRow("Rina")}));
        // Moving from "today" to "all" changes the filter, which starts the load that picks up the
        // new answer.
        activity->setDateFilter("all");
        QTRY_VERIFY(!activity->loading());
        const QList<ActivityFeedRecord> feed = activity->unifiedFeed();
        QCOMPARE(feed.size(), 3);
        // std::get throws if the record is of another kind, so these lines check the kind of each
        // row as well as its place.
        QCOMPARE(std::get<StockAdjustment>(feed[0]).productName, QStringLiteral("Salt"));
        QCOMPARE(std::get<Sale>(feed[1]).id, QStringLiteral("s2"));
        QCOMPARE(std::get<activity::CustomerTransaction>(feed[2]).customerName, QStringLiteral("Rina"));
        QVERIFY(!activity->hasActiveFilters());
        activity->setActiveTab("stock");
        // The unified feed is empty at once on another tab, but the rows behind it are kept:
        // feedItems still holds three.
        QVERIFY(activity->unifiedFeed().isEmpty());
        QCOMPARE(activity->feedItems().size(), 3);
        QTRY_VERIFY(!activity->loading());
        QCOMPARE(activity->adjustments().value(0).productName, QStringLiteral("Salt"));
    }

    // One filter value is translated per endpoint. On the feed it chooses the sources and the
    // filter keys; on the other tabs it becomes status or type, or is left out where the endpoint
    // has no such value. For example, COMPLETED is sent as adjustmentType=SALE to the feed,
    // status=COMPLETED would be the sales form, and the stock list gets type=SALE.
    void typeFilterOnEveryTab_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("query");
        const QString base = "page=1&limit=20";
        QTest::newRow("all, feed") << "all" << "all" << base + "&sources=sales,adjustments,customers";
        QTest::newRow("COMPLETED, feed")
            << "COMPLETED" << "all" << base + "&sources=adjustments&salesStatus=COMPLETED&adjustmentType=SALE";
        QTest::newRow("VOIDED, feed") << "VOIDED" << "all"
                                      << base + "&sources=adjustments&salesStatus=VOIDED&adjustmentType=RETURN";
        // SALE and COMPLETED differ on the feed: SALE asks for the sales source with completed
        // status, COMPLETED for adjustments of type SALE.
        QTest::newRow("SALE, feed") << "SALE" << "all" << base + "&sources=sales&salesStatus=COMPLETED";
        QTest::newRow("RETURN, feed") << "RETURN" << "all"
                                      << base + "&sources=sales,adjustments&salesStatus=VOIDED&adjustmentType=RETURN";
        QTest::newRow("DAMAGE, feed") << "DAMAGE" << "all" << base + "&sources=adjustments&adjustmentType=DAMAGE";
        QTest::newRow("CREDIT, feed") << "CREDIT" << "all" << base + "&sources=customers&customerTxType=CREDIT";
        // A value the filter doesn't know goes to the feed as an adjustment type, unchanged.
        QTest::newRow("unknown, feed") << "ODD" << "all" << base + "&sources=adjustments&adjustmentType=ODD";
        QTest::newRow("SALE, sales") << "SALE" << "sales" << base + "&status=COMPLETED";
        QTest::newRow("VOIDED, sales") << "VOIDED" << "sales" << base + "&status=VOIDED";
        // DAMAGE has no meaning for sales, so the key is left out and the list comes unfiltered;
        // the filter itself is still kept.
        QTest::newRow("DAMAGE, sales") << "DAMAGE" << "sales" << base;
        QTest::newRow("COMPLETED, stock") << "COMPLETED" << "stock" << base + "&type=SALE";
        QTest::newRow("RETURN, stock") << "RETURN" << "stock" << base + "&type=RETURN";
        QTest::newRow("CREDIT, stock") << "CREDIT" << "stock" << base;
        QTest::newRow("PURCHASE, stock") << "PURCHASE" << "stock" << base + "&type=PURCHASE";
        QTest::newRow("PAYMENT, customers") << "PAYMENT" << "customers" << base + "&type=PAYMENT";
        QTest::newRow("SALE, customers") << "SALE" << "customers" << base;
        // The discounts tab reads the sale events, whose query carries no type.
        QTest::newRow("CREDIT, discounts") << "CREDIT" << "discounts" << base;
    }

    // The type filter survives tab changes and reads differently on each endpoint.
    void typeFilterOnEveryTab()
    {
        QFETCH(QString, type);
        QFETCH(QString, tab);
        QFETCH(QString, query);
        serveEverything();
        auto activity = provider();
        // Dropping the date removes from and to, which leaves the short base string. It is also
        // what triggers the fetch in the row where both type and tab are already "all".
        activity->setDateFilter("all");
        activity->setSearch(""); // unchanged: no fetch
        activity->setTypeFilter(type);
        // Several loads may overlap by now. The query checked is that of the last request to the
        // tab's path, taken once loading has ended.
        activity->setActiveTab(tab);
        const QString path = tab == "all"         ? "/activity/feed"
                             : tab == "sales"     ? "/sales"
                             : tab == "stock"     ? "/activity/stock-adjustments"
                             : tab == "customers" ? "/activity/customer-transactions"
                                                  : "/activity/sale-events";
        QCOMPARE(settledQuery(*activity, path), query);
        QCOMPARE(activity->typeFilter(), type);
    }

    // Today, week and month have only a lower bound; yesterday also has an upper one, the start of
    // today. Bounds are the shop's calendar days written as midnight with a Z, not converted to
    // UTC.
    void dateRanges_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("bounds");
        const QDateTime saturday = shopClock(2025, 3, 15, 10, 30);
        QTest::newRow("today") << saturday << "today" << "&from=2025-03-15T00:00:00.000Z";
        QTest::newRow("yesterday") << saturday << "yesterday"
                                   << "&from=2025-03-14T00:00:00.000Z&to=2025-03-15T00:00:00.000Z";
        // 2025 is not a leap year, so the day before 1 March is 28 February.
        QTest::newRow("yesterday on the 1st") << shopClock(2025, 3, 1, 9, 0) << "yesterday"
                                              << "&from=2025-02-28T00:00:00.000Z&to=2025-03-01T00:00:00.000Z";
        QTest::newRow("yesterday on New Year's Day") << shopClock(2025, 1, 1, 0, 10) << "yesterday"
                                                     << "&from=2024-12-31T00:00:00.000Z&to=2025-01-01T00:00:00.000Z";
        // Weeks start on Sunday: from Saturday the 15th the start is six days back, on the 9th.
        QTest::newRow("week on a Saturday") << saturday << "thisWeek" << "&from=2025-03-09T00:00:00.000Z";
        // On a Sunday the week starts the same day, even one minute before midnight, and not seven
        // days earlier.
        QTest::newRow("week on a Sunday") << shopClock(2025, 3, 9, 23, 59) << "thisWeek"
                                          << "&from=2025-03-09T00:00:00.000Z";
        QTest::newRow("week on a Monday") << shopClock(2025, 3, 10, 8, 0) << "thisWeek"
                                          << "&from=2025-03-09T00:00:00.000Z";
        // 2 January 2025 is a Thursday, so its week began on Sunday 29 December of the year
        // before.
        QTest::newRow("week across the year") << shopClock(2025, 1, 2, 8, 0) << "thisWeek"
                                              << "&from=2024-12-29T00:00:00.000Z";
        QTest::newRow("month") << saturday << "thisMonth" << "&from=2025-03-01T00:00:00.000Z";
        // 23:30 UTC on the 31st is already the 1st in Dhaka.
        QTest::newRow("month, the shop's 1st") << QDateTime(QDate(2025, 3, 31), QTime(23, 30), Qt::UTC) << "thisMonth"
                                               << "&from=2025-04-01T00:00:00.000Z";
        QTest::newRow("all") << saturday << "all" << "";
        // A filter name that isn't known sends no bounds, just like "all".
        QTest::newRow("unknown") << saturday << "lastYear" << "";
    }

    void dateRanges()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, filter);
        QFETCH(QString, bounds);
        // The clock has to be set before the provider is made, because its first load already
        // works out a date range.
        m_server.clock().set(now);
        serveEverything();
        auto activity = provider();
        // The sale events take neither search nor type, so their query shows the bounds alone. The
        // tab change also starts the fetch in the "today" row, where setting the date changes
        // nothing.
        activity->setActiveTab("discounts");
        activity->setDateFilter(filter);
        QCOMPARE(settledQuery(*activity, "/activity/sale-events"), "page=1&limit=20" + bounds);
    }

    // All five pages stand at 3 before the setter runs, so a 3 in the result means kept and a 1
    // means reset. "31131" for the date thus keeps the timeline and customer pages and resets
    // sales, stock and sale events.
    void pageResets_data()
    {
        QTest::addColumn<QString>("setter");
        // The pages reset, in the order timeline, sales, stock, customer, sale events.
        QTest::addColumn<QString>("pages");
        QTest::newRow("tab") << "tab" << "31111";
        QTest::newRow("date") << "date" << "31131";
        // The type is the one single filter here that resets the timeline, and it leaves the sale
        // events page alone.
        QTest::newRow("type") << "type" << "11113";
        QTest::newRow("search") << "search" << "31133";
        // Setting one page leaves the other four where they were.
        QTest::newRow("a page") << "page" << "33337";
        QTest::newRow("clear filters") << "clear" << "11111";
    }

    void pageResets()
    {
        QFETCH(QString, setter);
        QFETCH(QString, pages);
        // Every tab has more pages than asked, so nothing steps back.
        for (const char *path : {"/activity/feed", "/sales", "/activity/stock-adjustments",
                                 "/activity/customer-transactions", "/activity/sale-events"})
            backend().on("GET", path, pageOf({}, 9));
        backend().on("GET", "/activity/insights", insights(0, 0, 0));
        auto activity = provider();
        // Five different setters are used, though only the timeline belongs to the active tab;
        // pages of hidden tabs are remembered too.
        activity->setTimelinePage(3);
        activity->setSalesPage(3);
        activity->setStockPage(3);
        activity->setCustomerPage(3);
        activity->setSaleEventsPage(3);
        if (setter == "tab")
            activity->setActiveTab("customers");
        else if (setter == "date")
            activity->setDateFilter("thisMonth");
        else if (setter == "type")
            activity->setTypeFilter("DAMAGE");
        else if (setter == "search")
            activity->setSearch("rice");
        else if (setter == "page")
            activity->setSaleEventsPage(7);
        else
            activity->clearFilters();
        // The pages are read right after the setter, before an answer can arrive, so this checks
        // the reset itself. Each page has one digit, which keeps the joined text unambiguous.
        const QString got = QString::number(activity->timelinePage()) + QString::number(activity->salesPage()) +
                            QString::number(activity->stockPage()) + QString::number(activity->customerPage()) +
                            QString::number(activity->saleEventsPage());
        QCOMPARE(got, pages);
        QTRY_VERIFY(!activity->loading());
        if (setter == "clear") {
            QCOMPARE(activity->dateFilter(), QStringLiteral("all"));
            QVERIFY(!activity->hasActiveFilters());
        }
    }

    void unchangedValuesDoNothing()
    {
        serveEverything();
        auto activity = provider();
        QTRY_VERIFY(!activity->loading());
        // Taken after the first load has settled, so that a later difference can only come from
        // the setters below.
        const int sent = backend().requests().size();
        QSignalSpy changed(activity.get(), &ActivityProvider::changed);
        activity->setActiveTab("all");
        activity->setDateFilter("today");
        activity->setTypeFilter("all");
        activity->setSearch("");
        // 1 is the page a new provider starts on, for the timeline as well as for the sale events.
        activity->setTimelinePage(1);
        activity->setSaleEventsPage(1);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(backend().requests().size(), sent);
        // Clearing always fetches (the date goes to "all", not back to "today").
        QSignalSpy reset(activity.get(), &ActivityProvider::searchReset);
        activity->clearFilters();
        // The signal is sent even though the search was already empty.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(settledQuery(*activity, "/activity/feed"),
                 QStringLiteral("page=1&limit=20&sources=sales,adjustments,customers"));
        // The second clear asks for the same query as the first, so the cache is emptied to let
        // the request reach the server. The count of three is the load for "today", the first
        // clear and this one.
        ApiCacheManager::instance().clear();
        activity->clearFilters();
        QTRY_COMPARE(backend().count("GET", "/activity/feed"), 3);
        QTRY_VERIFY(!activity->loading());
    }

    // A new search keeps the feed on page 3; an answer of one page sends it back to page 1.
    void pagePastTheEndStepsBack()
    {
        serveEverything();
        // Five pages make page 3 a valid page at first, so nothing steps back yet.
        backend().on("GET", "/activity/feed", salesPage({"p3"}, 5));
        auto activity = provider();
        activity->setTimelinePage(3);
        QTRY_VERIFY(!activity->loading());
        QCOMPARE(activity->feedItems().value(0).sale->id, QStringLiteral("p3"));

        // Page 1 holds the match and every other page is empty, while both answers claim one page
        // in total. Asking for page 3 therefore lands past the end.
        backend().on("GET", "/activity/feed", [](const RecordedRequest &request) {
            const QString page = request.query.queryItemValue("page");
            return page == "1" ? salesPage({"match"}, 1) : salesPage({}, 1);
        });
        backend().clearRequests();
        // The overtaken run never settles: loading stays on until the follow-up has its rows.
        int settled = 0;
        // Counts the change signals that come with loading off. A QCOMPARE in here leaves only the
        // lambda when it fails, but the failure is still recorded for the test.
        connect(activity.get(), &ActivityProvider::changed, this, [&] {
            if (!activity->loading()) {
                ++settled;
                QCOMPARE(activity->feedItems().value(0).sale->id, QStringLiteral("match"));
            }
        });
        activity->setSearch("milk");
        // The search alone doesn't move the page; only the answer that reports fewer pages does.
        QCOMPARE(activity->timelinePage(), 3);
        QTRY_COMPARE(activity->feedItems().value(0).sale->id, QStringLiteral("match"));
        QTRY_VERIFY(!activity->loading());
        const QList<RecordedRequest> sent = backend().requestsTo("GET", "/activity/feed");
        // Exactly two requests: page 3 with the new search, then page 1 after the answer said
        // there is just one page.
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].query.queryItemValue("page"), QStringLiteral("3"));
        QCOMPARE(sent[1].query.queryItemValue("page"), QStringLiteral("1"));
        QCOMPARE(activity->timelinePage(), 1);
        QCOMPARE(activity->timelineTotalPages(), 1);
        QCOMPARE(settled, 1);
        QVERIFY(!activity->error());
        // The slot refers to local variables and expects a first row called "match". The next load
        // ends with no rows at all, so the slot has to go before it.
        disconnect(activity.get(), &ActivityProvider::changed, this, nullptr);

        // An empty answer (no pages at all) is stored as it is.
        backend().on("GET", "/activity/feed", pageOf({}, 0));
        activity->setSearch("nothing");
        QTRY_VERIFY(!activity->loading());
        QVERIFY(activity->feedItems().isEmpty());
        // With zero pages the current page 1 is past the end by number, yet it stays at 1 and no
        // further step is taken.
        QCOMPARE(activity->timelineTotalPages(), 0);
        QCOMPARE(activity->timelinePage(), 1);
    }

    void staleAnswersAreDropped()
    {
        serveEverything();
        auto activity = provider();
        QTRY_VERIFY(!activity->loading());
        // Queued answers are used in the order of the requests: the first filter change gets the
        // slow one, the second the quick one. The older request therefore answers last.
        backend().enqueue("GET", "/activity/feed", salesPage({"stale"}).after(400));
        backend().enqueue("GET", "/activity/feed", salesPage({"fresh"}).after(100));
        activity->setTypeFilter("SALE");
        activity->setTypeFilter("RETURN");
        QTRY_COMPARE(activity->feedItems().value(0).sale->id, QStringLiteral("fresh"));
        // Loading ends with the newest request, although the older one is still on its way.
        QVERIFY(!activity->loading());
        // Longer than the 400 ms delay, so the old answer has had time to arrive before the row is
        // checked again.
        QTest::qWait(450);
        QCOMPARE(activity->feedItems().value(0).sale->id, QStringLiteral("fresh"));

        // A slow figures answer never overwrites a newer one.
        backend().enqueue("GET", "/activity/insights", insights(1, 1, 1).after(400));
        backend().enqueue("GET", "/activity/insights", insights(2, 2, 2).after(50));
        ApiCacheManager::instance().clear();
        // The task is kept in a variable because it is awaited only at the end, after the newer
        // one.
        QCoro::Task<void> first = activity->fetchInsights();
        // The provider's own first request counts as one. Waiting for the second makes sure the
        // slow answer is taken by this call before the next call is sent.
        QTRY_COMPARE(backend().count("GET", "/activity/insights"), 2);
        // A refresh from the server (as pull-to-refresh asks), not a share of the one running.
        ApiCacheManager::instance().clear();
        QCoro::Task<void> second = activity->fetchInsights();
        awaitTask(std::move(second));
        QCOMPARE(activity->alertsToday(), 2);
        // Now the older call has ended too, and its figures of 1 must not have replaced the 2.
        awaitTask(std::move(first));
        QCOMPARE(activity->alertsToday(), 2);
        QCOMPARE(activity->totalSalesToday(), 2.0);
    }

    void failures()
    {
        serveEverything();
        backend().on("GET", "/activity/feed", FakeResponse::error(500, "BOOM", "The feed is resting"));
        // Stands before the provider so that the failure of the very first load is counted.
        ReportedErrors reported;
        auto activity = provider();
        QTRY_VERIFY(!activity->loading());
        // With no rows to show, the server's own message becomes the error. The load still counts
        // as done, so hasLoaded turns true on failure too.
        QCOMPARE(activity->error(), std::optional<QString>("The feed is resting"));
        QVERIFY(activity->hasLoaded());

        backend().on("GET", "/activity/feed", salesPage({"f1"}));
        activity->setDateFilter("all");
        QTRY_VERIFY(!activity->loading());
        // A load that succeeds clears the earlier error, and its row f1 is what the next failure
        // has to keep.
        QVERIFY(!activity->error());

        // With rows shown, a failure (also a broken answer) keeps them and shows no error.
        backend().on("GET", "/activity/feed", pageOf({QJsonObject{{"feedType", "refund"}}}));
        activity->setSearch("x");
        QTRY_VERIFY(!activity->loading());
        QCOMPARE(activity->feedItems().value(0).sale->id, QStringLiteral("f1"));
        QVERIFY(!activity->error());
        const int before = reported.count();
        // At least two reports by now: the 500 answer and the row of an unknown kind. Failures
        // hidden from the user are still reported.
        QVERIFY(before >= 2);

        // Figures that fail keep what is shown and touch neither loading nor error.
        backend().on("GET", "/activity/insights", insights(9, 9, 9));
        ApiCacheManager::instance().clear();
        awaitTask(activity->fetchInsights());
        // Figures other than zero are put on show first; otherwise keeping them and resetting them
        // would look the same.
        QCOMPARE(activity->alertsToday(), 9);
        backend().on("GET", "/activity/insights", FakeResponse::error(500, "BOOM", "No figures"));
        ApiCacheManager::instance().clear();
        awaitTask(activity->fetchInsights());
        QCOMPARE(activity->alertsToday(), 9);
        QVERIFY(!activity->loading());
        QVERIFY(!activity->error());
        // One more report, for the figures that failed, even though neither the error nor loading
        // changed.
        QCOMPARE(reported.count(), before + 1);

        // An unknown tab starts no loader and ends as loaded without an error.
        backend().clearRequests();
        activity->setActiveTab("elsewhere");
        QTRY_VERIFY(!activity->loading());
        // Not even the figures are fetched for a tab the provider doesn't know.
        QVERIFY(backend().requests().isEmpty());
    }

    void storeSwitchEmptiesEverything()
    {
        serveEverything();
        backend().on("GET", "/activity/insights", insights(500, 3, 1));
        auto activity = provider();
        // The figures must be above zero before the switch, or the zeros checked afterwards would
        // prove nothing.
        QTRY_COMPARE(activity->alertsToday(), 1);
        QTRY_VERIFY(!activity->loading());
        activity->setActiveTab("customers");
        QTRY_VERIFY(!activity->loading());
        QCOMPARE(activity->customerTransactions().size(), 1);
        // Sets a filter that the switch is expected to keep, while rows and figures go.
        activity->setSearch("Rina");
        QTRY_VERIFY(!activity->loading());

        // The new store's answers fail: nothing of the old store stays.
        ReportedErrors reported;
        // Answers of the old store are still cached; without this they could be served again and
        // the failures below would not be reached.
        ApiCacheManager::instance().clear();
        backend().on("GET", "/activity/customer-transactions", FakeResponse::error(500, "BOOM", "Down"));
        backend().on("GET", "/activity/insights", FakeResponse::error(500, "BOOM", "Down"));
        // The reset empties the state at once and starts new loads. The checks right after it run
        // before any answer has come, so they see the emptied state.
        activity->resetForStoreSwitch();
        QVERIFY(activity->customerTransactions().isEmpty());
        QVERIFY(activity->feedItems().isEmpty());
        QCOMPARE(activity->alertsToday(), 0);
        QCOMPARE(activity->totalSalesToday(), 0.0);
        QVERIFY(!activity->hasLoaded());
        // Filters belong to the user's choice and outlive the switch; only what came from the
        // server is dropped.
        QCOMPARE(activity->search(), QStringLiteral("Rina"));
        QTRY_VERIFY(activity->hasLoaded());
        // The error shows this time because no rows are left to keep, unlike a failed reload with
        // rows on the page.
        QCOMPARE(activity->error(), std::optional<QString>("Down"));
        // One report for the rows and one for the figures. The figures may fail later than the
        // rows, hence the wait.
        QTRY_COMPARE(reported.count(), 2);
        // Once when the provider was made and once for the switch; the tab and search changes in
        // between fetched no figures.
        QCOMPARE(backend().count("GET", "/activity/insights"), 2);
    }

    // What the page shows while it loads: the loading view only for a first load (and for an
    // empty discounts tab); a reload keeps the rows, an empty tab keeps its empty state.
    void feedViewDuringLoads()
    {
        serveEverything();
        // The delay of 150 ms holds the load open long enough to look at the page in the middle of
        // it.
        backend().on("GET", "/activity/feed", salesPage({"f1"}).after(150));
        ActivityScreenState page(kShopZone, m_server.client(), nullptr);
        // The page holds the provider, so this reference is valid only while the page lives.
        ActivityProvider &activity = *page.provider();
        QCOMPARE(page.feedView(), QStringLiteral("loading"));
        QTRY_COMPARE(page.feedView(), QStringLiteral("content"));
        // One page needs no pager; further down an answer with three pages shows it.
        QCOMPARE(page.pager().value("shown").toBool(), false);

        activity.setDateFilter("all");
        QVERIFY(activity.loading());
        // The date change reloads, but the row from the first load stays visible instead of the
        // loading view.
        QCOMPARE(page.feedView(), QStringLiteral("content"));
        QTRY_VERIFY(!activity.loading());

        backend().on("GET", "/activity/stock-adjustments", pageOf({}).after(150));
        activity.setActiveTab("stock");
        QVERIFY(activity.loading());
        // The stock tab has no rows yet and is loading, but something has loaded before, so the
        // empty state shows rather than the loading view.
        QCOMPARE(page.feedView(), QStringLiteral("empty"));
        QTRY_VERIFY(!activity.loading());
        QCOMPARE(page.emptyState().value("description").toString(),
                 QStringLiteral("activity.noPeriodDesc"));

        // No rows but three pages, so the pager can be checked together with the empty state.
        backend().on("GET", "/activity/sale-events", pageOf({}, 3).after(150));
        activity.setActiveTab("discounts");
        // The discounts tab differs from stock here: while it is empty and loading it shows the
        // loading view.
        QCOMPARE(page.feedView(), QStringLiteral("loading"));
        QTRY_VERIFY(!activity.loading());
        QCOMPARE(page.feedView(), QStringLiteral("empty"));
        QVERIFY(!page.emptyState().value("clearSearch").toBool());
        QCOMPARE(page.emptyState().value("description").toString(), QStringLiteral("activity.noDiscountsDesc"));
        QCOMPARE(page.pager().value("totalPages").toInt(), 3);
        // The pager depends on the page count, not on the rows: it shows with three pages although
        // the list is empty.
        QVERIFY(page.pager().value("shown").toBool());
        // The page asked for goes to the active tab's own counter, here the sale events.
        page.requestPage(2);
        QCOMPARE(activity.saleEventsPage(), 2);
        QTRY_VERIFY(!activity.loading());

        // A search of one blank is a search: the fixed text and the button, also on discounts.
        activity.setSearch(" ");
        QTRY_VERIFY(!activity.loading());
        QVERIFY(page.emptyState().value("clearSearch").toBool());
        QCOMPARE(page.emptyState().value("description").toString(),
                 QStringLiteral("activity.noSearchMatchDesc"));
        // The title stays that of the discounts tab, in capitals, while the description changes to
        // the one for a search.
        QCOMPARE(page.emptyState().value("title").toString(), QStringLiteral("ACTIVITY.NODISCOUNTS"));
        activity.setActiveTab("all");
        QTRY_VERIFY(!activity.loading());
        // Outlasts the 150 ms delay, so an answer still under way arrives while the page exists.
        QTest::qWait(200);
    }

    void disposedHolderHearsNothing()
    {
        serveEverything();
        // Both answers are delayed so that the two requests are still running when the provider is
        // disposed of.
        backend().on("GET", "/activity/feed", salesPage({"f1"}).after(150));
        backend().on("GET", "/activity/insights", insights(5, 5, 5).after(150));
        auto activity = provider();
        QSignalSpy changed(activity.get(), &ActivityProvider::changed);
        activity->dispose();
        // Calls after dispose must be harmless: they send no change signal.
        activity->setActiveTab("stock");
        activity->clearSearch();
        // Twice the delay, so both answers would have come by the time the state is checked.
        QTest::qWait(300);
        QCOMPARE(changed.count(), 0);
        QVERIFY(activity->feedItems().isEmpty());
        QCOMPARE(activity->alertsToday(), 0);
        // Released while both requests run: the answers find nobody.
        auto released = provider();
        // Destroys the provider itself while its requests run. Nothing is compared afterwards; the
        // test passes if the late answers cause no crash during the wait.
        released.reset();
        QTest::qWait(300);
    }
};

// A core application gives the event loop that the requests and waits need, without a display.
QTEST_GUILESS_MAIN(TestActivity)
#include "test_activity.moc"
