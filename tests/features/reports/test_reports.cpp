// The reports REST client and the reports state against the fake back-end: query keys in their
// order, lenient figures and broken answers, period ranges on the shop clock, overlapping and
// failing loads, and the demo shop's figures.
#include "api_fixture.h"
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"

#include "core/network/api_cache_manager.h"
#include "core/network/http_client.h"
#include "core/utils/shop_time.h"
#include "domain/malformed_response.h"
#include "features/reports/data/reports_api_service.h"
#include "features/reports/providers/reports_provider.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Call = std::function<void(ReportsApiService &)>;
using Args = std::optional<QString>;

const QString kZone = QStringLiteral("Asia/Dhaka");

// The UTC instant at which the Dhaka shop clock reads the given time.
QDateTime shopClock(int y, int m, int d, int h, int min)
{
    // Dhaka stands six hours ahead of UTC on the dates used here, so a fixed shift is enough:
    // 15:20 on the shop clock becomes 09:20 UTC on the same day.
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC).addSecs(-6 * 3600);
}

QJsonObject summaryJson(double revenue)
{
    return QJsonObject{{"totalRevenue", revenue}, {"totalProfit", revenue / 4}, {"saleCount", 3}};
}

} // namespace

// Lets QTest hold a Call in a data column. The macro has to stand at global scope, hence after the
// anonymous namespace and before the class that uses it.
Q_DECLARE_METATYPE(Call)

class TestReports : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    // No test hands this clock to the provider; while it lives, it decides what the provider takes
    // for the present time. init() makes a new one for each test and row.
    std::unique_ptr<ManualClock> m_clock;

    FakeBackend &backend() { return m_server.backend(); }

    // Gives each of the four report endpoints a standing answer; just the summary depends on the
    // revenue. A later on() for the same path replaces the answer, so tests call this first and
    // then override the endpoint they are about.
    void answerEverything(double revenue = 100)
    {
        backend().on("GET", "/reports/summary", FakeResponse::json(summaryJson(revenue)));
        backend().on("GET", "/reports/top-products",
                     FakeResponse::json(QJsonArray{QJsonObject{{"productName", "Rice"}, {"totalRevenue", 50}}}));
        backend().on("GET", "/reports/daily-trend",
                     FakeResponse::json(QJsonArray{QJsonObject{{"date", "2025-03-10"}, {"totalRevenue", 100}}}));
        backend().on("GET", "/reports/tax",
                     FakeResponse::json(QJsonObject{{"breakdown", QJsonArray{QJsonObject{{"taxRate", 5}}}}}));
    }

    // The provider starts its first load in the constructor, so the answers and the clock have to
    // be set before this is called. Days left out go in as nullopt, not as empty texts.
    std::unique_ptr<ReportsProvider> provider(const QString &period, bool tax = false, Args from = std::nullopt,
                                              Args to = std::nullopt)
    {
        return std::make_unique<ReportsProvider>(period, from, to, kZone, tax, m_server.client());
    }

private slots:
    void init()
    {
        QVERIFY(m_server.start());
        m_clock = std::make_unique<ManualClock>(shopClock(2025, 3, 10, 15, 20));
    }

    void cleanup()
    {
        m_clock.reset();
        m_server.stop();
    }

    void queries_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        // The rows below capture these by copy: their calls run later, from queries(), when these
        // locals are gone.
        const Args a = QStringLiteral("2025-03-01T00:00:00.000Z");
        const Args b = QStringLiteral("2025-03-10T23:59:59.999Z");
        QTest::newRow("summary, no range")
            << Call([](ReportsApiService &api) { awaitTask(api.getSummary(std::nullopt, std::nullopt)); })
            << "/reports/summary"
            << "";
        QTest::newRow("summary") << Call([=](ReportsApiService &api) { awaitTask(api.getSummary(a, b)); })
                                 << "/reports/summary"
                                 << "from=" + *a + "&to=" + *b;
        QTest::newRow("top products, limit always last")
            << Call([=](ReportsApiService &api) { awaitTask(api.getTopProducts(a, b)); }) << "/reports/top-products"
            << "from=" + *a + "&to=" + *b + "&limit=5";
        QTest::newRow("top products, no range")
            << Call([](ReportsApiService &api) { awaitTask(api.getTopProducts(std::nullopt, std::nullopt)); })
            << "/reports/top-products"
            << "limit=5";
        QTest::newRow("trend, last days")
            << Call([](ReportsApiService &api) { awaitTask(api.getDailyTrend()); }) << "/reports/daily-trend"
            << "days=7";
        // A start is what turns the trend into a range. An end alone falls back to the last seven
        // days, while a start alone is sent without an end and without the day count.
        QTest::newRow("trend, to alone is ignored")
            << Call([=](ReportsApiService &api) { awaitTask(api.getDailyTrend(std::nullopt, b)); })
            << "/reports/daily-trend"
            << "days=7";
        QTest::newRow("trend, from alone")
            << Call([=](ReportsApiService &api) { awaitTask(api.getDailyTrend(a, std::nullopt)); })
            << "/reports/daily-trend"
            << "from=" + *a;
        QTest::newRow("trend, range") << Call([=](ReportsApiService &api) { awaitTask(api.getDailyTrend(a, b)); })
                                      << "/reports/daily-trend"
                                      << "from=" + *a + "&to=" + *b;
        QTest::newRow("tax, from only") << Call([=](ReportsApiService &api) {
            awaitTask(api.getTaxReport(a, std::nullopt));
        }) << "/reports/tax"
                                        << "from=" + *a;
        QTest::newRow("product sales pass texts through") << Call([](ReportsApiService &api) {
            awaitTask(api.getProductSales(QString("2025-1-5+x&y"), std::nullopt));
        }) << "/reports/product-sales"
                                                          << "from=2025-1-5+x&y";
    }

    void queries()
    {
        QFETCH(Call, call);
        QFETCH(QString, path);
        QFETCH(QString, query);
        ReportsApiService api(m_server.client());
        // The query is all that counts here, and these calls read a JSON null as an empty answer,
        // so one body serves each row.
        backend().on("GET", path, FakeResponse::json(QJsonValue()));
        call(api);
        QCOMPARE(m_server.lastQuery("GET", path), query);
        // In the plain text a "&" inside a value looks like the start of a new key. Reading "from"
        // back shows that the whole text went out as one value, with its plus sign not turned into
        // a space.
        if (query.contains('+'))
            QCOMPARE(backend().requests().last().query.queryItemValue("from", QUrl::FullyDecoded),
                     QStringLiteral("2025-1-5+x&y"));
    }

    void summaryFigures_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<ReportSummary>("summary");
        QTest::newRow("null body: zeros and nulls") << QJsonValue() << ReportSummary{};
        QTest::newRow("empty object") << QJsonValue(QJsonObject{}) << ReportSummary{};
        // Numbers sent as texts are read: "1500.5" gives 1500.5, and "12.9" gives 12, cut and not
        // rounded. A text that is no number gives 0, so grossProfit ends as a present 0, which
        // differs from null. The tax keeps its third decimal.
        ReportSummary texts;
        texts.totalRevenue = 1500.5;
        texts.grossProfit = 0;
        texts.saleCount = 12;
        texts.totalTax = 12.345;
        QTest::newRow("texts, an unreadable profit is 0 not null")
            << QJsonValue(QJsonObject{
                   {"totalRevenue", "1500.5"}, {"grossProfit", "abc"}, {"saleCount", "12.9"}, {"totalTax", 12.345}})
            << texts;
        // A boolean counts as 0: cashOut false becomes a present 0, and saleCount true gives 0,
        // not 1. The JSON null leaves grossProfit unset, and the negative net profit passes
        // through.
        ReportSummary present;
        present.cashOut = 0;
        present.netProfit = -40.25;
        QTest::newRow("nulls stay null, flags read 0")
            << QJsonValue(QJsonObject{
                   {"grossProfit", QJsonValue()}, {"cashOut", false}, {"netProfit", -40.25}, {"saleCount", true}})
            << present;
    }

    void summaryFigures()
    {
        QFETCH(QJsonValue, body);
        QFETCH(ReportSummary, summary);
        ReportsApiService api(m_server.client());
        backend().on("GET", "/reports/summary", FakeResponse::json(body));
        QCOMPARE(awaitTask(api.getSummary(std::nullopt, std::nullopt)), summary);
    }

    void listsAndTax()
    {
        ReportsApiService api(m_server.client());
        // The first entry has no name, a null id and a quantity sent as text, and none of that
        // fails the call: the name reads as an empty text and "2.5" as 2.5.
        backend().on("GET", "/reports/top-products",
                     FakeResponse::json(QJsonArray{QJsonObject{{"productId", QJsonValue()}, {"totalQuantity", "2.5"}},
                                                   QJsonObject{{"productName", "Tea"}, {"productId", "p-1"}}}));
        const QList<TopProduct> top = awaitTask(api.getTopProducts(std::nullopt, std::nullopt));
        QCOMPARE(top.size(), 2);
        QCOMPARE(top[0].productName, QString());
        QCOMPARE(top[0].totalQuantity, 2.5);
        QCOMPARE(top[1].productName, QStringLiteral("Tea"));

        // Without a breakdown key the list is empty and the two totals are still read.
        backend().on("GET", "/reports/tax", FakeResponse::json(QJsonObject{{"totalTaxable", 200}, {"totalTax", "10"}}));
        const TaxReport tax = awaitTask(api.getTaxReport(std::nullopt, std::nullopt));
        QVERIFY(tax.breakdown.isEmpty());
        QCOMPARE(tax.totalTaxable, 200.0);
        QCOMPARE(tax.totalTax, 10.0);

        backend().on("GET", "/reports/daily-trend", FakeResponse::json(QJsonValue()));
        QVERIFY(awaitTask(api.getDailyTrend()).isEmpty());
    }

    // A body of the wrong shape fails the whole call.
    void brokenAnswers_data()
    {
        // Figures are read leniently, shapes and texts are not. A number sent as text passes in
        // summaryFigures(), but a name or id sent as a number fails here, and one bad entry fails
        // the list it is in. Missing names and null lists are not broken; listsAndTax() covers
        // those.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("body");
        QTest::newRow("summary is a list") << "/reports/summary" << QJsonValue(QJsonArray{});
        QTest::newRow("summary is a text") << "/reports/summary" << QJsonValue("oops");
        QTest::newRow("top products is an object") << "/reports/top-products" << QJsonValue(QJsonObject{});
        QTest::newRow("a top product is a number") << "/reports/top-products" << QJsonValue(QJsonArray{1});
        QTest::newRow("a product name is a number")
            << "/reports/top-products" << QJsonValue(QJsonArray{QJsonObject{{"productName", 7}}});
        QTest::newRow("a product id is a number")
            << "/reports/product-sales" << QJsonValue(QJsonArray{QJsonObject{{"productId", 7}}});
        QTest::newRow("a trend date is an object")
            << "/reports/daily-trend" << QJsonValue(QJsonArray{QJsonObject{{"date", QJsonObject{}}}});
        QTest::newRow("breakdown is an object")
            << "/reports/tax" << QJsonValue(QJsonObject{{"breakdown", QJsonObject{}}});
        QTest::newRow("a breakdown entry is a number")
            << "/reports/tax" << QJsonValue(QJsonObject{{"breakdown", QJsonArray{5}}});
    }

    void brokenAnswers()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, body);
        ReportsApiService api(m_server.client());
        backend().on("GET", path, FakeResponse::json(body));
        const Args none;
        // Each path needs its matching call. The last branch takes whatever is left as the tax
        // report, so a row with a new path needs a branch of its own.
        if (path == QLatin1String("/reports/summary"))
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(api.getSummary(none, none)));
        else if (path == QLatin1String("/reports/top-products"))
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(api.getTopProducts(none, none)));
        else if (path == QLatin1String("/reports/product-sales"))
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(api.getProductSales(none, none)));
        else if (path == QLatin1String("/reports/daily-trend"))
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(api.getDailyTrend()));
        else
            QVERIFY_THROWS_EXCEPTION(MalformedResponseException, awaitTask(api.getTaxReport(none, none)));
    }

    void periodRanges_data()
    {
        // The expected texts hold the shop's own clock time although they end in Z; they are not
        // converted to UTC. In the row with the unreadable start, 15:20 in Dhaka appears as
        // 15:20:00.000Z, where UTC would read 09:20. A day runs from its midnight to 23:59:59.999.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("customFrom");
        QTest::addColumn<QString>("customTo");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QDateTime march10 = shopClock(2025, 3, 10, 15, 20);
        const QDateTime jan3 = shopClock(2025, 1, 3, 9, 0);
        QTest::newRow("today") << march10 << "today"
                               << ""
                               << ""
                               << "2025-03-10T00:00:00.000Z"
                               << "2025-03-10T23:59:59.999Z";
        // Today counts as one of the seven days, so the start is six days back: 10 March minus 6
        // is 4 March.
        QTest::newRow("week: seven days") << march10 << "week"
                                          << ""
                                          << ""
                                          << "2025-03-04T00:00:00.000Z"
                                          << "2025-03-10T23:59:59.999Z";
        // Not a calendar month: 29 days back from 10 March, over a February of 28 days, is 9
        // February.
        QTest::newRow("month: thirty rolling days") << march10 << "month"
                                                    << ""
                                                    << ""
                                                    << "2025-02-09T00:00:00.000Z"
                                                    << "2025-03-10T23:59:59.999Z";
        // 3 January minus 6 days is 28 December of the year before; the month row below goes back
        // 29 days, to 5 December.
        QTest::newRow("week across a year end") << jan3 << "week"
                                                << ""
                                                << ""
                                                << "2024-12-28T00:00:00.000Z"
                                                << "2025-01-03T23:59:59.999Z";
        QTest::newRow("month across a year end") << jan3 << "month"
                                                 << ""
                                                 << ""
                                                 << "2024-12-05T00:00:00.000Z"
                                                 << "2025-01-03T23:59:59.999Z";
        QTest::newRow("custom") << march10 << "custom"
                                << "2025-01-05"
                                << "2025-01-20"
                                << "2025-01-05T00:00:00.000Z"
                                << "2025-01-20T23:59:59.999Z";
        // The days are parsed and written anew, which is where the zeros in the expected texts
        // come from.
        QTest::newRow("custom, unpadded") << march10 << "custom"
                                          << "2025-1-5"
                                          << "2025-1-20"
                                          << "2025-01-05T00:00:00.000Z"
                                          << "2025-01-20T23:59:59.999Z";
        // Each end falls back by itself. A start that does not read becomes the current shop time,
        // not the start of today, and the end that does read is kept.
        QTest::newRow("custom start unreadable: the shop time now") << march10 << "custom"
                                                                    << "05/01/2025"
                                                                    << "2025-01-20"
                                                                    << "2025-03-10T15:20:00.000Z"
                                                                    << "2025-01-20T23:59:59.999Z";
        QTest::newRow("custom end unreadable: today's end") << march10 << "custom"
                                                            << "2025-03-01"
                                                            << ""
                                                            << "2025-03-01T00:00:00.000Z"
                                                            << "2025-03-10T23:59:59.999Z";
        QTest::newRow("an unknown period is today") << march10 << "year"
                                                    << ""
                                                    << ""
                                                    << "2025-03-10T00:00:00.000Z"
                                                    << "2025-03-10T23:59:59.999Z";
    }

    void periodRanges()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, period);
        QFETCH(QString, customFrom);
        QFETCH(QString, customTo);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // Set before the provider exists, since its constructor already works out the range and
        // starts to load; range() is compared before any answer has arrived.
        m_clock->set(now);
        answerEverything();
        auto reports = provider(period, false, customFrom, customTo);
        QCOMPARE(reports->range(), std::make_pair(from, to));
        // Every request of the load uses the one range; "today"'s trend asks for the last days.
        QTRY_VERIFY(!reports->loading());
        QCOMPARE(m_server.lastQuery("GET", "/reports/summary"), "from=" + from + "&to=" + to);
        QCOMPARE(m_server.lastQuery("GET", "/reports/top-products"), "from=" + from + "&to=" + to + "&limit=5");
        // For "today" the trend is asked for by a count of days and not by the range. The
        // provider's period decides here and not the row's, because the row "year" ends up as
        // "today" too.
        QCOMPARE(m_server.lastQuery("GET", "/reports/daily-trend"),
                 reports->period() == "today" ? QStringLiteral("days=7") : "from=" + from + "&to=" + to);
        QCOMPARE(backend().count("GET", "/reports/tax"), 0);
    }

    void firstLoadAndTax()
    {
        answerEverything(250);
        auto reports = provider("week", true);
        QVERIFY(reports->loading() && reports->topProductsLoading());
        QTRY_VERIFY(!reports->loading());
        QVERIFY(!reports->topProductsLoading());
        QCOMPARE(reports->summary()->totalRevenue, 250.0);
        QCOMPARE(reports->topProducts().size(), 1);
        QCOMPARE(reports->trend().size(), 1);
        // The shop charges tax: the first load already asks for it.
        QVERIFY(reports->taxReport().has_value());
        // value(0) gives a default entry for an empty list, so a lost breakdown shows as a failed
        // comparison and not as a bad list access.
        QCOMPARE(reports->taxReport()->breakdown.value(0).taxRate, 5.0);
        QVERIFY(!reports->error());

        // Switched off: the next load asks nothing of tax and keeps what it held.
        reports->setTaxEnabled(false);
        // Forgets the first load's tax request, so the count of 0 below speaks for the second load
        // alone.
        backend().clearRequests();
        reports->setPeriod("today");
        QTRY_VERIFY(!reports->loading());
        QCOMPARE(backend().count("GET", "/reports/tax"), 0);
        QVERIFY(reports->taxReport().has_value());
    }

    void setters()
    {
        answerEverything();
        auto reports = provider("custom", false, QString("2025-03-01"), QString("2025-03-05"));
        QCOMPARE(reports->period(), QStringLiteral("custom"));
        QCOMPARE(reports->customFrom(), QStringLiteral("2025-03-01"));
        QTRY_VERIFY(!reports->loading());
        // Attached after the first load has ended, so that load's signals are not in the counts
        // below.
        QSignalSpy changed(reports.get(), &ReportsProvider::changed);
        reports->setPeriod("year");
        reports->setPeriod("custom");
        // An unknown period is ignored, and so is "custom" through this setter; setCustomRange()
        // is the way to that period. Neither call starts a load or drops the days held.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(reports->customFrom(), QStringLiteral("2025-03-01"));

        reports->setPeriod("week");
        QCOMPARE(reports->customFrom(), QString());
        QTRY_VERIFY(!reports->loading());
        // A load signals twice, once when it starts and once when it ends, so the repeated "week"
        // below brings the count to 4.
        QCOMPARE(changed.count(), 2);
        // The same period again loads again (from the response cache, it may end at once).
        reports->setPeriod("week");
        QTRY_VERIFY(!reports->loading());
        QCOMPARE(changed.count(), 4);

        reports->setCustomRange("2025-02-01", "2025-02-28");
        QCOMPARE(reports->period(), QStringLiteral("custom"));
        QTRY_VERIFY(!reports->loading());
        QCOMPARE(m_server.lastQuery("GET", "/reports/summary"),
                 QStringLiteral("from=2025-02-01T00:00:00.000Z&to=2025-02-28T23:59:59.999Z"));

        // The constructor turns an unknown period into "today", while setPeriod() above ignored
        // the same text and kept the current one.
        auto fallback = provider("year");
        QCOMPARE(fallback->period(), QStringLiteral("today"));
        QTRY_VERIFY(!fallback->loading());
    }

    void failures()
    {
        // First load: the summary fails, the rest succeed → the server's message.
        answerEverything();
        backend().on("GET", "/reports/summary", FakeResponse::error(500, "BOOM", "Reports are resting"));
        // In place before the provider is made, so that errors reported during the first load are
        // counted.
        ReportedErrors reported;
        auto reports = provider("today");
        QTRY_VERIFY(!reports->loading());
        QCOMPARE(reports->error(), std::optional<QString>("Reports are resting"));
        QCOMPARE(reports->topProducts().size(), 1);
        QVERIFY(reported.count() >= 1);

        // Everything arrives: the error goes.
        answerEverything(300);
        // Each reload in this test picks another range, so its summary and product queries are new
        // and a cached answer cannot hide a failure.
        reports->setPeriod("week");
        QTRY_VERIFY(!reports->loading());
        QVERIFY(!reports->error());
        QCOMPARE(reports->summary()->totalRevenue, 300.0);

        // A summary at hand: a failing part leaves the error as it was and its rows in place.
        backend().on("GET", "/reports/top-products", FakeResponse::error(500, "BOOM", "No top products"));
        reports->setPeriod("month");
        QTRY_VERIFY(!reports->loading());
        QVERIFY(!reports->error());
        // This one row is from the week's load; the failed request for the month left it there.
        QCOMPARE(reports->topProducts().size(), 1);
        backend().on("GET", "/reports/summary", FakeResponse::error(500, "BOOM", "Down again"));
        reports->setCustomRange("2025-03-01", "2025-03-02");
        QTRY_VERIFY(!reports->loading());
        QVERIFY(!reports->error());
        // A failure becomes an error when there is no summary to show. Here the one with 300 is
        // still held, so it stays in place and error() stays empty.
        QCOMPARE(reports->summary()->totalRevenue, 300.0);
    }

    // A store switch empties the old store's figures, the tax report included, so a failed
    // reload shows the error and none of the previous store's figures.
    void storeSwitchForgetsTheOldStore()
    {
        answerEverything();
        auto reports = provider("today", true);
        QTRY_VERIFY(!reports->loading());
        QVERIFY(reports->taxReport().has_value());
        // From here on all four endpoints fail, so any figure seen after the switch could only be
        // the old store's.
        for (const char *path : {"/reports/summary", "/reports/top-products", "/reports/daily-trend", "/reports/tax"})
            backend().on("GET", path, FakeResponse::error(503, "", ""));
        // The period stays "today", so the reload asks the same queries again; without this,
        // cached answers could satisfy it.
        ApiCacheManager::instance().clear();
        reports->resetForStoreSwitch();
        // Checked before the event loop runs again: the figures go at the switch itself, not when
        // the reload ends.
        QVERIFY(!reports->summary() && !reports->taxReport());
        QVERIFY(reports->topProducts().isEmpty() && reports->trend().isEmpty());
        QTRY_VERIFY(!reports->loading());
        QVERIFY(reports->error().has_value());
        QVERIFY(!reports->taxReport());
    }

    // A superseded load touches nothing; only the newest one clears the flags.
    void overlappingLoads()
    {
        answerEverything();
        // The queued answer serves one request and comes before the standing one, so the first
        // load gets a revenue of 1 after 400 ms. The second load gets 2 after 100 ms and so ends
        // while the first is still open.
        backend().enqueue("GET", "/reports/summary", FakeResponse::json(summaryJson(1)).after(400));
        auto reports = provider("today");
        // Gives the first request time to reach the back end and take the queued answer before the
        // second load starts.
        QTest::qWait(50);
        backend().on("GET", "/reports/summary", FakeResponse::json(summaryJson(2)).after(100));
        reports->setPeriod("week");
        // Made after setPeriod(), so the start signal is not counted and the one signal left is
        // the end of the second load. Another one would mean that the old load had reported its
        // end as well.
        QSignalSpy changed(reports.get(), &ReportsProvider::changed);
        QTRY_VERIFY(!reports->loading());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(reports->summary()->totalRevenue, 2.0);
        // The first answer arrives last and is dropped.
        QTest::qWait(400);
        QCOMPARE(reports->summary()->totalRevenue, 2.0);
        QCOMPARE(changed.count(), 1);
    }

    void disposedHolderHearsNothing()
    {
        answerEverything();
        // Slow enough for dispose() to come while the summary is still on its way; the wait of 300
        // ms then gives the answer time to arrive.
        backend().on("GET", "/reports/summary", FakeResponse::json(summaryJson(9)).after(150));
        auto reports = provider("today");
        QSignalSpy changed(reports.get(), &ReportsProvider::changed);
        reports->dispose();
        QTest::qWait(300);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!reports->summary());
        // Released while a load runs: the late answers must not touch it.
        auto released = provider("today");
        // No comparison follows: this part passes if the process survives the late answers.
        released.reset();
        QTest::qWait(300);
    }

    void derivedFigures_data()
    {
        QTest::addColumn<QJsonObject>("summary");
        QTest::addColumn<double>("cashOut");
        QTest::addColumn<double>("gross");
        QTest::addColumn<double>("net");
        // A null cash out takes the expenses, 120. Both profits are 0 and not null, because they
        // fall back to totalProfit, and a missing totalProfit reads as 0.
        QTest::newRow("cash out null falls back")
            << QJsonObject{{"cashOut", QJsonValue()}, {"totalExpenses", 120}} << 120.0 << 0.0 << 0.0;
        QTest::newRow("cash out 0 is kept") << QJsonObject{{"cashOut", 0}, {"totalExpenses", 120}} << 0.0 << 0.0 << 0.0;
        QTest::newRow("profits fall back to total profit") << QJsonObject{{"totalProfit", 80}} << 0.0 << 80.0 << 80.0;
        QTest::newRow("own profits") << QJsonObject{{"totalProfit", 80}, {"grossProfit", 90}, {"netProfit", 70}} << 0.0
                                     << 90.0 << 70.0;
    }

    void derivedFigures()
    {
        QFETCH(QJsonObject, summary);
        QFETCH(double, cashOut);
        QFETCH(double, gross);
        QFETCH(double, net);
        answerEverything();
        // Replaces the summary just set; this has to happen before the provider is made, as its
        // first load asks for it.
        backend().on("GET", "/reports/summary", FakeResponse::json(summary));
        auto reports = provider("today");
        // Before a summary is there, cash out is already 0 while the two profits are null, so a
        // reader can tell "not known yet" from a profit of 0.
        QCOMPARE(reports->cashOut(), 0.0);
        QVERIFY(!reports->grossProfit() && !reports->netProfit());
        QTRY_VERIFY(!reports->loading());
        QCOMPARE(reports->cashOut(), cashOut);
        QCOMPARE(reports->grossProfit(), std::optional<double>(gross));
        QCOMPARE(reports->netProfit(), std::optional<double>(net));
    }

    // The demo shop answers every report from its sales and expenses.
    void demoShopReports()
    {
        // Leaves the March 2025 of init() for the real time, before the shop is seeded and the
        // provider works out its week.
        m_clock->set(QDateTime::currentDateTimeUtc());
        seedDemoShop(backend());
        ApiFixture::signInAs("OWNER");
        auto reports = provider("week", true);
        QTRY_VERIFY_WITH_TIMEOUT(!reports->loading(), 10000);
        QVERIFY(!reports->error());
        QVERIFY(reports->summary()->totalRevenue > 0);
        QVERIFY(reports->summary()->saleCount >= 3);
        // Five is the limit that getTopProducts() sends, and the trend below has one entry for
        // each of the week's seven days.
        QVERIFY(!reports->topProducts().isEmpty() && reports->topProducts().size() <= 5);
        QCOMPARE(reports->trend().size(), 7);
        QVERIFY(!reports->taxReport()->breakdown.isEmpty());
        const auto [from, to] = todayRange(kZone);
        ReportsApiService api(m_server.client());
        // Asks for today alone, although the provider above loaded a week; from and to are already
        // texts in the form the service sends on.
        const QList<ProductSaleRow> rows = awaitTask(api.getProductSales(from, to));
        QVERIFY(!rows.isEmpty());
    }
};

// Creates a core application without a GUI: the tests need an event loop for the network but no
// display.
QTEST_GUILESS_MAIN(TestReports)
#include "test_reports.moc"
