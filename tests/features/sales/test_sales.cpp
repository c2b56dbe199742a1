// The sales REST client and the sales history state against the fake back-end: query keys in
// their order, ids as one path segment, broken answers, day filters on the shop clock, stale
// answers, failures with and without a page held, and voiding on the demo shop.
#include "api_fixture.h"
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "list_screen_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/http_client.h"
#include "core/network/url_encoding.h"
#include "domain/malformed_response.h"
#include "features/reports/data/reports_api_service.h"
#include "features/sales/data/sales_api_service.h"
#include "features/sales/providers/sales_provider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Builds one sale row as the back-end would send it. The receipt number is derived from the id, so
// "s1" gets "R-s1", and the total is a fixed 100. The row carries no items.
QJsonObject saleJson(const QString &id, const QString &status = QStringLiteral("COMPLETED"))
{
    return QJsonObject{{"id", id},
                       {"receiptNumber", "R-" + id},
                       {"total", 100},
                       {"status", status},
                       {"createdAt", "2025-03-15T08:00:00.000Z"}};
}

// Wraps rows in a page envelope. total follows the ids given, but totalPages is a fixed 3: one row
// at a limit of 20 would work out as 1 page, so the totalPages check in dateFilters() shows that
// the number comes from the answer. It also lets tests move to pages 2 and 3.
FakeResponse salesPage(const QStringList &ids)
{
    QJsonArray rows;
    for (const QString &id : ids)
        rows.append(saleJson(id));
    return FakeResponse::json(QJsonObject{{"data", rows}, {"total", rows.size()}, {"totalPages", 3}});
}

} // namespace

// Qt Test calls the private slots in turn, and a slot named with _data fills the table that its
// namesake runs through row by row. m_server is the one member, and init() and cleanup() start and
// stop it around each run.
class TestSales : public QObject {
    Q_OBJECT

    ShopApiFixture m_server;

    FakeBackend &backend() { return m_server.backend(); }
    // Construction already starts the first fetch, so the back-end answer and the clock must be
    // set before this is called. Without an initial date the filter is "all".
    std::unique_ptr<SalesProvider> provider(std::optional<QString> initialDate = std::nullopt)
    {
        return std::make_unique<SalesProvider>(initialDate, kShopZone, m_server.client());
    }

private slots:
    // Runs before every test function and every data row. A failed start here makes Qt Test skip
    // the test body.
    void init()
    {
        // Saturday 15 March 2025, 10:30 in the shop.
        QVERIFY(m_server.start(shopClock(2025, 3, 15, 10, 30)));
    }

    void cleanup() { m_server.stop(); }

    // An empty from or to stands for "not given". The query column holds the decoded text, so the
    // ampersand inside "C++ & tea" belongs to the search and separates no keys.
    void listQuery_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("query");
        QTest::newRow("bare") << 1 << ""
                              << ""
                              << ""
                              << ""
                              << "page=1&limit=20";
        QTest::newRow("every key in order") << 2 << "C++ & tea"
                                            << "VOIDED"
                                            << "2025-03-01"
                                            << "2025-03-02"
                                            << "page=2&limit=20&search=C++ & tea&status=VOIDED&from=2025-03-01"
                                               "&to=2025-03-02";
        QTest::newRow("completed") << 1 << ""
                                   << "COMPLETED"
                                   << ""
                                   << ""
                                   << "page=1&limit=20&status=COMPLETED";
        // Only the exact upper-case words reach the query in these rows. setters() hands the same
        // lower-case "voided" to the provider and sees status=VOIDED sent, so the two layers take
        // different spellings.
        QTest::newRow("lower-case status is not sent") << 1 << ""
                                                       << "voided"
                                                       << ""
                                                       << ""
                                                       << "page=1&limit=20";
        QTest::newRow("other status is not sent") << 1 << ""
                                                  << "PENDING"
                                                  << ""
                                                  << ""
                                                  << "page=1&limit=20";
    }

    void listQuery()
    {
        QFETCH(int, page);
        QFETCH(QString, search);
        QFETCH(QString, status);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, query);
        SalesApiService api(m_server.client());
        backend().on("GET", "/sales", salesPage({"s1"}));
        // An empty table cell becomes nullopt, which leaves the key out of the query.
        const std::optional<QString> f = from.isEmpty() ? std::nullopt : std::optional<QString>(from);
        const std::optional<QString> t = to.isEmpty() ? std::nullopt : std::optional<QString>(to);
        // The limit is the first argument and the page the second, the reverse of their order in
        // the query.
        const Paginated<Sale> sales = awaitTask(api.getSales(20, page, search, status, f, t));
        // value(0) gives a default sale when the list is empty, so a lost row fails the comparison
        // and doesn't read past the end.
        QCOMPARE(sales.data.value(0).id, QStringLiteral("s1"));
        QCOMPARE(m_server.lastQuery("GET", "/sales"), query);
        // The decoded query can't show whether the plus signs were escaped. A bare + survives
        // QUrlQuery unchanged and is commonly read as a space by servers, so the encoded form must
        // hold %2B for each one.
        if (search.contains('+'))
            QVERIFY(backend().requests().last().query.toString(QUrl::FullyEncoded).contains("C%2B%2B"));
    }

    void answers()
    {
        SalesApiService api(m_server.client());
        // A null body counts as an empty page for the list. For a single sale the same body is
        // malformed, as brokenAnswers() checks.
        backend().on("GET", "/sales", FakeResponse::json(QJsonValue()));
        const Paginated<Sale> empty = awaitTask(api.getSales(20));
        QVERIFY(empty.data.isEmpty());
        QCOMPARE(empty.total, 0);
        QCOMPARE(m_server.lastQuery("GET", "/sales"), QStringLiteral("page=1&limit=20"));

        backend().on("GET", "/sales/:id", FakeResponse::json(saleJson("s9", "VOIDED")));
        QVERIFY(awaitTask(api.getSale("s9")).isVoided());
        // The void call has to complete on a null body too, since it needs nothing from the
        // answer.
        backend().on("PATCH", "/sales/:id/void", FakeResponse::json(QJsonValue()));
        awaitTask(api.voidSale("s9"));
        // requestsTo() is asked without the /api prefix, while rawPath includes it. If nothing was
        // recorded, value(0) is a default request whose path fails the comparison, so the
        // empty-body check after it can't pass by accident.
        const RecordedRequest voided = backend().requestsTo("PATCH", "/sales/s9/void").value(0);
        QCOMPARE(voided.rawPath, QStringLiteral("/api/sales/s9/void"));
        QVERIFY(voided.body.isEmpty());
    }

    void brokenAnswers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("body");
        QTest::newRow("page is a list") << "/sales" << QJsonValue(QJsonArray{});
        QTest::newRow("a row is a number") << "/sales" << QJsonValue(QJsonObject{{"data", QJsonArray{1}}});
        QTest::newRow("a row lacks its id")
            << "/sales" << QJsonValue(QJsonObject{{"data", QJsonArray{QJsonObject{{"total", 1}}}}});
        QTest::newRow("data is a text") << "/sales" << QJsonValue(QJsonObject{{"data", "none"}});
        QTest::newRow("one sale, empty body") << "/sales/:id" << QJsonValue();
        QTest::newRow("one sale, a list") << "/sales/:id" << QJsonValue(QJsonArray{saleJson("s1")});
    }

    void brokenAnswers()
    {
        // path serves twice: as the route to script and as the choice between the list call and
        // the single-sale call.
        QFETCH(QString, path);
        QFETCH(QJsonValue, body);
        SalesApiService api(m_server.client());
        backend().on("GET", path, FakeResponse::json(body));
        if (path == QLatin1String("/sales"))
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(api.getSales(20)));
        else
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(api.getSale("s1")));
    }

    // A decoded route parameter is encoded again: no id reaches another endpoint.
    void idsAreOnePathSegment()
    {
        SalesApiService api(m_server.client());
        backend().on("PATCH", "/sales/:id/void", FakeResponse::json(QJsonValue()));
        // Both slashes must turn into %2F. Sent unescaped, "a/.." would cancel out and the path
        // would collapse to /api/sales/void/void. The check uses rawPath because a decoded path
        // would hide the difference.
        awaitTask(api.voidSale("a/../void"));
        QCOMPARE(backend().requests().last().rawPath, QStringLiteral("/api/sales/a%2F..%2Fvoid/void"));
        // Forgets the request just made, so the final check counts only the refused ids.
        backend().clearRequests();
        // Dots are unreserved characters, so escaping can't stop "." and ".." from acting as path
        // steps, and an empty id would leave no segment at all. These ids are refused before
        // anything is sent.
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(api.voidSale("..")));
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(api.getSale("")));
        QVERIFY_THROWS_EXCEPTION(InvalidRequest, awaitTask(api.getSale(".")));
        QVERIFY(backend().requests().isEmpty());
    }

    // The expected bounds are the shop's calendar dates written as midnight with a Z, not
    // converted instants: midnight of 15 March in Dhaka is 18:00 UTC on the 14th, yet the text
    // says the 15th.
    void dateFilters_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("query");
        const QDateTime saturday = shopClock(2025, 3, 15, 10, 30);
        QTest::newRow("none") << saturday << ""
                              << "all"
                              << "page=1&limit=20";
        // An unknown name falls back to "all" and sends no bounds.
        QTest::newRow("unknown") << saturday << "lastYear"
                                 << "all"
                                 << "page=1&limit=20";
        QTest::newRow("today, open end") << saturday << "today"
                                         << "today"
                                         << "page=1&limit=20&from=2025-03-15T00:00:00.000Z";
        // The one row with an end: it is the start of today.
        QTest::newRow("yesterday") << saturday << "yesterday"
                                   << "yesterday"
                                   << "page=1&limit=20&from=2025-03-14T00:00:00.000Z&to=2025-03-15T00:00:00.000Z";
        // Saturday the 15th minus six days is Sunday the 9th.
        QTest::newRow("week from Sunday, on a Saturday") << saturday << "thisWeek"
                                                         << "thisWeek"
                                                         << "page=1&limit=20&from=2025-03-09T00:00:00.000Z";
        // Five past midnight in the shop is still 18:05 UTC on Saturday the 8th. A week reckoned
        // in UTC would start on 2 March, so this row fails if the shop zone is ignored.
        QTest::newRow("week on a Sunday") << shopClock(2025, 3, 9, 0, 5) << "thisWeek"
                                          << "thisWeek"
                                          << "page=1&limit=20&from=2025-03-09T00:00:00.000Z";
        // 2 January 2025 is a Thursday, and four days back is Sunday 29 December 2024.
        QTest::newRow("week across a year end") << shopClock(2025, 1, 2, 9, 0) << "thisWeek"
                                                << "thisWeek"
                                                << "page=1&limit=20&from=2024-12-29T00:00:00.000Z";
        QTest::newRow("month from the 1st") << saturday << "thisMonth"
                                            << "thisMonth"
                                            << "page=1&limit=20&from=2025-03-01T00:00:00.000Z";
        // 23:30 UTC on the 31st is already the 1st in Dhaka.
        QTest::newRow("month, the shop's 1st") << QDateTime(QDate(2025, 3, 31), QTime(23, 30), Qt::UTC) << "thisMonth"
                                               << "thisMonth"
                                               << "page=1&limit=20&from=2025-04-01T00:00:00.000Z";
    }

    void dateFilters()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, initial);
        QFETCH(QString, filter);
        QFETCH(QString, query);
        // Replaces the time set by init(). It must come before the provider is built, because the
        // first query is made then.
        m_server.clock().set(now);
        backend().on("GET", "/sales", salesPage({"s1"}));
        auto sales = provider(initial.isEmpty() ? std::nullopt : std::optional<QString>(initial));
        QCOMPARE(sales->dateFilter(), filter);
        // Loading is already on when the constructor returns, so the wait below can't pass before
        // a fetch has begun.
        QVERIFY(sales->loading());
        QTRY_VERIFY(!sales->loading());
        QCOMPARE(m_server.lastQuery("GET", "/sales"), query);
        QVERIFY(sales->loaded());
        QCOMPARE(sales->totalPages(), 3);
    }

    // One provider is carried through all the steps, so each relies on the filters left by the one
    // before. The waits let a fetch end before the next step counts requests or signals.
    void setters()
    {
        backend().on("GET", "/sales", salesPage({"s1", "s2"}));
        auto sales = provider();
        QTRY_VERIFY(!sales->loading());
        QVERIFY(!sales->hasActiveFilters());

        // Leaves page 1 first, so that the status change can be seen to go back to it.
        sales->setPage(3);
        QTRY_VERIFY(!sales->loading());
        sales->setStatusFilter("voided");
        QCOMPARE(sales->page(), 1);
        QVERIFY(sales->hasActiveFilters());
        QTRY_VERIFY(!sales->loading());
        QCOMPARE(m_server.lastQuery("GET", "/sales"), QStringLiteral("page=1&limit=20&status=VOIDED"));

        // Equal values do nothing.
        const int sent = backend().count("GET", "/sales");
        QSignalSpy changed(sales.get(), &SalesProvider::changed);
        sales->setStatusFilter("voided");
        sales->setDateFilter("all");
        sales->setSearch("");
        sales->setPage(1);
        QCOMPARE(changed.count(), 0);

        // Blanks are not trimmed: two spaces differ from the empty search, cause a fetch and are
        // sent as they are.
        sales->setSearch("  ");
        QTRY_VERIFY(!sales->loading());
        QVERIFY(backend().count("GET", "/sales") > sent);
        QVERIFY(m_server.lastQuery("GET", "/sales").contains("search=  "));
        // The search alone is no active filter.
        sales->setStatusFilter("all");
        QVERIFY(!sales->hasActiveFilters());
        QTRY_VERIFY(!sales->loading());

        // Clearing always fetches, even with every filter at its default.
        sales->clearFilters();
        QCOMPARE(sales->search(), QString());
        QTRY_VERIFY(!sales->loading());
        // Served from the response cache, the fetch may end before the call returns.
        changed.clear();
        sales->clearFilters();
        QTRY_VERIFY(!sales->loading());
        // The spy was emptied after the earlier fetch had ended, so the two signals belong to this
        // call alone.
        QCOMPARE(changed.count(), 2);

        sales->setDateFilter("thisMonth");
        QTRY_VERIFY(!sales->loading());
        ApiCacheManager::instance().clear(); // as a store switch does
        // The reset drops the page and the filter and then fetches by itself. With the cache still
        // filled, that fetch could end before the call returns, and the checks for an empty,
        // unloaded state would fail.
        sales->resetForStoreSwitch();
        QVERIFY(sales->sales().isEmpty());
        QVERIFY(!sales->loaded());
        QCOMPARE(sales->dateFilter(), QStringLiteral("all"));
        QTRY_VERIFY(sales->loaded());
    }

    // The first answer arrives last and is dropped; loading stays on until the second ends.
    void staleSearchAnswersAreDropped()
    {
        backend().on("GET", "/sales", salesPage({"first"}));
        auto sales = provider();
        QTRY_VERIFY(!sales->loading());
        // Queued answers go out one per request, in order, ahead of the standing one. Here "r"
        // gets the slow answer and "ri" the fast one. Each search text is new, so the response
        // cache can't answer in their place.
        backend().enqueue("GET", "/sales", salesPage({"stale"}).after(400));
        backend().enqueue("GET", "/sales", salesPage({"fresh"}).after(100));
        sales->setSearch("r");
        sales->setSearch("ri");
        // At 250 ms the answer due at 100 has come and the one due at 400 has not. The second wait
        // runs to about 550, past the stale one.
        QTest::qWait(250);
        QCOMPARE(sales->sales().value(0).id, QStringLiteral("fresh"));
        QVERIFY(!sales->loading());
        QTest::qWait(300);
        QCOMPARE(sales->sales().value(0).id, QStringLiteral("fresh"));

        // Now the answers come in the order asked, at 200 and 400 ms, and the check at 300 falls
        // between them.
        backend().enqueue("GET", "/sales", salesPage({"slow"}).after(200));
        backend().enqueue("GET", "/sales", salesPage({"quick"}).after(400));
        sales->setSearch("a");
        sales->setSearch("ab");
        QTest::qWait(300);
        // The first has answered, the second has not: still loading, the old page still shown.
        QVERIFY(sales->loading());
        QCOMPARE(sales->sales().value(0).id, QStringLiteral("fresh"));
        QTRY_COMPARE(sales->sales().value(0).id, QStringLiteral("quick"));
        QVERIFY(!sales->loading());
    }

    void failures()
    {
        backend().on("GET", "/sales", FakeResponse::error(500, "BOOM", "Sales are resting"));
        // Must exist before the provider, whose first fetch is the failure it counts.
        ReportedErrors reported;
        auto sales = provider();
        QTRY_VERIFY(!sales->loading());
        QCOMPARE(sales->error(), std::optional<QString>("Sales are resting"));
        QVERIFY(!sales->loaded());
        QCOMPARE(reported.count(), 1);

        backend().on("GET", "/sales", salesPage({"s1"}));
        sales->setPage(2);
        QTRY_VERIFY(!sales->loading());
        QVERIFY(!sales->error());
        QVERIFY(sales->loaded());

        // With a page held, a failure (also a broken answer) keeps it, and the error stays.
        backend().on("GET", "/sales", FakeResponse::json(QJsonArray{}));
        sales->setPage(3);
        QTRY_VERIFY(!sales->loading());
        QCOMPARE(sales->sales().value(0).id, QStringLiteral("s1"));
        // With a page held, error() stays empty and the failure shows only in the reported count,
        // which goes from 1 to 2. With nothing held, as at the start, the text went into error()
        // as well.
        QVERIFY(!sales->error());
        QCOMPARE(reported.count(), 2);
    }

    void disposedHolderHearsNothing()
    {
        // The delay keeps the request under way while the provider is disposed of, and the 300 ms
        // wait outlasts it.
        backend().on("GET", "/sales", salesPage({"s1"}).after(150));
        auto sales = provider();
        QSignalSpy changed(sales.get(), &SalesProvider::changed);
        sales->dispose();
        QTest::qWait(300);
        QCOMPARE(changed.count(), 0);
        QVERIFY(sales->sales().isEmpty());
        // Here the provider is destroyed with its fetch just started. Nothing is compared: the
        // wait gives a late answer time to arrive, and the test passes if that does no harm. The
        // "today" filter makes the query differ from the first one.
        auto released = provider("today");
        released.reset();
        QTest::qWait(300);
    }

    // Voiding twice (a retried request) voids once: the revenue drops once and the sale stays
    // voided. A cashier may not void.
    void demoShopVoidsOnce()
    {
        // The demo shop runs on the real time, not on the fixed March date from init(), and the
        // clock is set before seeding.
        m_server.clock().set(QDateTime::currentDateTimeUtc());
        seedDemoShop(backend());
        ApiFixture::signInAs("OWNER");
        SalesApiService api(m_server.client());
        ReportsApiService reports(m_server.client());
        const Paginated<Sale> today =
            awaitTask(api.getSales(20, 1, QString(), "COMPLETED", std::nullopt, std::nullopt));
        // Also guards first(), which must not be called on an empty list.
        QVERIFY(today.total >= 5);
        const Sale target = today.data.first();
        // List rows come without items; only the single-sale call brings them.
        QVERIFY(!target.hasItems());
        QVERIFY(awaitTask(api.getSale(target.id)).hasItems());
        const ReportSummary before = awaitTask(reports.getSummary(std::nullopt, std::nullopt));

        ApiFixture::signInAs("CASHIER");
        // Written as try and catch because the status code matters, not just the exception type.
        // QFAIL leaves the test by returning, so the handler doesn't swallow it.
        try {
            awaitTask(api.voidSale(target.id));
            QFAIL("a cashier voids nothing");
        } catch (const HttpClientError &error) {
            QCOMPARE(error.statusCode(), 403);
        }
        ApiFixture::signInAs("OWNER");
        awaitTask(api.voidSale(target.id));
        awaitTask(api.voidSale(target.id));
        QVERIFY(awaitTask(api.getSale(target.id)).isVoided());
        const ReportSummary after = awaitTask(reports.getSummary(std::nullopt, std::nullopt));
        QCOMPARE(after.saleCount, before.saleCount - 1);
        QCOMPARE(after.totalRevenue, before.totalRevenue - target.total);
        const Paginated<Sale> voided = awaitTask(api.getSales(20, 1, QString(), "VOIDED", std::nullopt, std::nullopt));
        // The sale voided here plus one that the seeded shop already had.
        QCOMPARE(voided.total, 2);

        // A search by receipt, and a missing sale.
        QCOMPARE(awaitTask(api.getSales(20, 1, target.receiptNumber, QString(), std::nullopt, std::nullopt)).total, 1);
        // This id is well formed, so it reaches the back-end and fails there with HttpClientError,
        // unlike the ids refused with InvalidRequest in idsAreOnePathSegment().
        QVERIFY_THROWS_EXCEPTION(HttpClientError, awaitTask(api.voidSale("no-such-sale")));
    }
};

// Runs on QCoreApplication: the timers and network calls need an event loop but no display. The
// moc include must follow because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestSales)
#include "test_sales.moc"
