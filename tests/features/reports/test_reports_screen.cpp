// The reports page's and the product table's state over the fake back-end: the route's period
// at the start and later, stepping, the figure texts and tones for odd summaries, the tax
// settings of the signed-in user, a store switch, the day-close key, the two navigations, and
// the product table's pages, totals, reloads and failures.
#include "api_fixture.h"
#include "await_task.h"
#include "fixtures.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/router/return_to.h"
#include "core/router/route.h"
#include "core/services/translations.h"
#include "core/utils/date_ranges.h"
#include "core/utils/money.h"
#include "features/reports/providers/reports_provider.h"
#include "features/reports/screens/product_sales_state.h"
#include "features/reports/screens/reports_screen_state.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

using Text = std::optional<QString>;

// Takes the place of the router. Each go() is appended, so a test can compare the whole list and
// check both the order of the navigations and that nothing extra was opened. The states get a bare
// pointer to it, so it must outlive them.
class RecordingNavigator final : public LocationNavigator {
public:
    QString currentLocation() const override { return locations.isEmpty() ? QString() : locations.last(); }
    void go(const QString &location) override { locations.append(location); }
    QStringList locations;
};

// The rows differ only in id, name and, for one of them, profit, so sums are easy to work out: 40
// rows give 60 units. The default of -1 matches no index and leaves every row with a profit of
// 10.01.
QJsonArray productRows(int count, int negativeAt = -1)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(QJsonObject{{"productId", QString("p%1").arg(i)},
                                {"productName", QString("Product %1").arg(i)},
                                {"totalQuantity", 1.5},
                                {"totalRevenue", 100.1},
                                {"totalProfit", i == negativeAt ? -500.0 : 10.01}});
    return rows;
}

} // namespace

class TestReportsScreen : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    // The clock, the secure store and the preferences are handed to AuthProvider and are declared
    // before it, so that plain member destruction also drops m_auth first.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<JsonTranslator> m_translator;
    std::unique_ptr<MemorySecureStore> m_secrets;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<AuthProvider> m_auth;
    RecordingNavigator m_navigator;
    // How often the day-close sheet was opened. The coroutines given to the states only add 1 here
    // and finish at once.
    int m_sheets = 0;

    FakeBackend &backend() { return m_server.backend(); }

    // Gives every report endpoint a good reply. The tax endpoint is included even though most
    // tests run without tax, so a count of 0 tax requests means that the page did not ask. A test
    // that needs another reply registers it again before the request is made.
    void answer(const QJsonObject &summary)
    {
        backend().on("GET", "/reports/summary", FakeResponse::json(summary));
        backend().on("GET", "/reports/top-products", FakeResponse::json(QJsonArray{}));
        backend().on("GET", "/reports/daily-trend", FakeResponse::json(QJsonArray{}));
        backend().on("GET", "/reports/tax",
                     FakeResponse::json(QJsonObject{{"breakdown", QJsonArray{QJsonObject{{"taxRate", 5}}}}}));
    }
    // Builds a new AuthProvider and signs an owner in. It replaces the previous provider, so a
    // state that holds the old pointer must be gone before this is called again.
    void signIn(std::optional<ShopTaxSettings> tax)
    {
        m_auth = std::make_unique<AuthProvider>(*m_secrets, *m_prefs, *m_clock, m_server.client());
        // The provider loads asynchronously after construction. Waiting here keeps that load from
        // running across setAuth below.
        QVERIFY(QTest::qWaitFor([this] { return m_auth->isLoaded(); }, 5000));
        UserInfo user;
        user.id = "u1";
        user.name = "Owner";
        user.roles = {Role::owner};
        user.role = Role::owner;
        // The shop's day follows this zone and not the machine's. Dhaka is six hours ahead of UTC,
        // so the clock set in init() reads 15:20 on the same date.
        user.organizationTimezone = QStringLiteral("Asia/Dhaka");
        user.organizationTax = tax;
        awaitTask(m_auth->setAuth("token", user, {}));
    }
    static ShopTaxSettings vat(bool enabled)
    {
        ShopTaxSettings tax;
        tax.enabled = enabled;
        tax.label = "VAT";
        return tax;
    }
    // Builds the state with the fixture's client and signed-in user. Loading starts without
    // classBegin() or componentComplete(), so replies and tax settings must be in place before
    // this call. dayCloseKey() covers the other way in.
    std::unique_ptr<ReportsScreenState> open(Text period = std::nullopt, Text from = std::nullopt,
                                             Text to = std::nullopt)
    {
        auto state = std::make_unique<ReportsScreenState>(period, from, to, m_auth.get(), m_server.client());
        state->setNavigator(&m_navigator);
        state->setDayCloseSheet([this](QObject *) -> QCoro::Task<void> {
            ++m_sheets;
            co_return;
        });
        return state;
    }
    // Tells only that no load is running now. Right after a change that is handed over later it
    // can still be true from the previous load, so such tests also poll the period or the request
    // count.
    static bool settled(const ReportsScreenState &state) { return !state.provider()->loading(); }
    // The default bounds "a" and "b" are not dates: the table passes its range on as text, so
    // tests about pages need no real one.
    std::unique_ptr<ProductSalesState> table(Text from = QStringLiteral("a"), Text to = QStringLiteral("b"),
                                             const QString &period = "week")
    {
        auto state = std::make_unique<ProductSalesState>(from, to, period, QString(), QString(), m_server.client());
        state->setNavigator(&m_navigator);
        return state;
    }
    // Finds a card by key, not by position. An unknown key gives an empty map, whose tone is an
    // empty string and so fails the tone checks.
    static QVariantMap card(const ReportsScreenState &state, const QString &key)
    {
        for (const QVariant &c : state.statCards())
            if (c.toMap().value("key") == key)
                return c.toMap();
        return {};
    }

private slots:
    // Runs once for the whole class. The translator is kept in a member so that the English texts
    // stay installed, since many checks compare labels such as "This week".
    void initTestCase()
    {
        m_translator = installEnglish();
    }

    // Qt Test runs this before every test function and again for every data row, so no row sees
    // the request counts or sign-in of another. The server comes first because signIn() takes its
    // client.
    void init()
    {
        QVERIFY(m_server.start());
        // 10 March 2025, 15:20 on the Dhaka shop clock.
        m_clock = std::make_unique<ManualClock>(QDateTime(QDate(2025, 3, 10), QTime(9, 20), Qt::UTC));
        m_secrets = std::make_unique<MemorySecureStore>();
        m_prefs = std::make_unique<Preferences>();
        answer(QJsonObject{{"totalRevenue", 1200}, {"totalProfit", 300}, {"saleCount", 4}});
        signIn(std::nullopt);
        // The navigator and the counter are plain members that live as long as the test object, so
        // they are emptied by hand.
        m_navigator.locations.clear();
        m_sheets = 0;
    }

    void cleanup()
    {
        // The provider goes before the clock and the server it was built on.
        m_auth.reset();
        m_clock.reset();
        m_server.stop();
        // The cache is shared by the whole process. Left filled, it could answer the next test
        // from this one's replies, and the request counts would be wrong.
        ApiCacheManager::instance().clear();
    }

    // ---- the reports page

    void routeStart_data()
    {
        // An empty Text stands for a key missing from the route, which is not the same as a key
        // with an empty value.
        QTest::addColumn<Text>("period");
        QTest::addColumn<Text>("from");
        QTest::addColumn<Text>("to");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("pill");
        QTest::newRow("week") << Text("week") << Text() << Text() << "week"
                              << "This week";
        // A period the page does not offer opens as today, just like a missing one.
        QTest::newRow("year is today") << Text("year") << Text() << Text() << "today"
                                       << "Today";
        QTest::newRow("none is today") << Text() << Text() << Text() << "today"
                                       << "Today";
        QTest::newRow("custom range") << Text("custom") << Text("2025-01-05") << Text("2025-01-20") << "custom"
                                      << "Jan 5 - Jan 20";
    }
    void routeStart()
    {
        QFETCH(Text, period);
        QFETCH(Text, from);
        QFETCH(Text, to);
        QFETCH(QString, opened);
        QFETCH(QString, pill);
        const auto state = open(period, from, to);
        // Period and pill are compared before any waiting: they come from the route, not from the
        // server's reply.
        QCOMPARE(state->provider()->period(), opened);
        QCOMPARE(state->periodLabel(), pill);
        QCOMPARE(state->hero().value("pill").toString(), pill);
        QTRY_VERIFY(settled(*state));
        // The plain date from the route must go out as the start of that day. Only the beginning
        // of the query is compared here.
        if (opened == "custom")
            QVERIFY(m_server.lastQuery("GET", "/reports/summary").startsWith("from=2025-01-05T00:00:00.000Z"));
    }

    // The router hands new query values over one by one: the provider hears once, after all
    // of them; values that did not change do nothing.
    void routeChanges()
    {
        const auto state = open(QString("today"));
        QTRY_VERIFY(settled(*state));
        // Counts are taken relative to this point, so the load made on opening does not matter.
        const int before = backend().count("GET", "/reports/summary");
        // The three setters run without returning to the event loop. A provider told after each
        // one would load with half a range and send more than the single request expected below.
        state->setRoutePeriod("custom");
        state->setRouteCustomFrom("2025-02-01");
        state->setRouteCustomTo("2025-02-03");
        QTRY_VERIFY(settled(*state));
        // The change reaches the provider later, so the wait above may pass on the old load.
        // Polling the period is what waits for the handover.
        QTRY_COMPARE(state->provider()->period(), QString("custom"));
        QCOMPARE(state->provider()->customFrom(), QString("2025-02-01"));
        QCOMPARE(state->provider()->customTo(), QString("2025-02-03"));
        QTRY_COMPARE(backend().count("GET", "/reports/summary"), before + 1);

        state->setRoutePeriod("month");
        QTRY_COMPARE(state->provider()->period(), QString("month"));
        QTRY_COMPARE(backend().count("GET", "/reports/summary"), before + 2);

        // A period taken away sets nothing.
        state->setRoutePeriod(QVariant());
        // That nothing happens cannot be polled for, so the event loop gets a short time in which
        // a wrong request would show up.
        QTest::qWait(20);
        QCOMPARE(state->provider()->period(), QString("month"));
        QCOMPARE(backend().count("GET", "/reports/summary"), before + 2);
    }

    // The periods stand in the order today, week, month, with no wrapping at either end. Custom is
    // outside that order and goes to month in both directions.
    void stepping_data()
    {
        QTest::addColumn<Text>("period");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("reloaded");
        QTest::newRow("today, next") << Text("today") << 1 << "week" << true;
        QTest::newRow("week, back") << Text("week") << -1 << "today" << true;
        QTest::newRow("today, back: nothing") << Text("today") << -1 << "today" << false;
        QTest::newRow("month, next: nothing") << Text("month") << 1 << "month" << false;
        QTest::newRow("custom, next") << Text("custom") << 1 << "month" << true;
        QTest::newRow("custom, back") << Text("custom") << -1 << "month" << true;
    }
    void stepping()
    {
        QFETCH(Text, period);
        QFETCH(int, step);
        QFETCH(QString, after);
        QFETCH(bool, reloaded);
        const auto state = open(period, QString("2025-01-05"), QString("2025-01-20"));
        QTRY_VERIFY(settled(*state));
        const int before = backend().count("GET", "/reports/summary");
        state->stepPeriod(step);
        // The new period is there as soon as stepPeriod() returns; only the figures arrive later.
        QCOMPARE(state->provider()->period(), after);
        QTRY_VERIFY(settled(*state));
        // The exact count also shows that a step beyond either end sends no request.
        QCOMPARE(backend().count("GET", "/reports/summary"), before + (reloaded ? 1 : 0));
    }

    // The hero and the gross-profit card open the table of the current range, with the
    // period state for the way back; expenses and purchases open their lists; net profit
    // opens nothing.
    void navigation()
    {
        // The page opens on today and is stepped twice, to week and then month. The location must
        // therefore come from the provider's current range, not from the period in the route.
        const auto state = open(QString("today"));
        QTRY_VERIFY(settled(*state));
        state->stepPeriod(1);
        state->stepPeriod(1);
        QTRY_VERIFY(settled(*state));
        state->goToProductSales();
        state->tapCard("grossProfit");
        state->tapCard("netProfit");
        state->tapCard("totalExpenses");
        state->tapCard("totalPurchases");
        // Five calls but four locations: the net profit card adds none.
        QCOMPARE(m_navigator.locations.size(), 4);
        const Location table = Location::parse(m_navigator.locations[0]);
        QCOMPARE(table.path, QString("/reports/product-sales"));
        // Month is the 30 days up to today: 9 to 28 February are 20 days and 1 to 10 March are 10.
        // The bounds are the shop's calendar days, written with a Z.
        QCOMPARE(table.queryValue("from"), Text("2025-02-09T00:00:00.000Z"));
        QCOMPARE(table.queryValue("to"), Text("2025-03-10T23:59:59.999Z"));
        QCOMPARE(table.queryValue("period"), Text("month"));
        // The key is present with an empty value, which differs from a missing key.
        QCOMPARE(table.queryValue("customFrom"), Text(""));
        QCOMPARE(m_navigator.locations[1], m_navigator.locations[0]);
        QCOMPARE(m_navigator.locations[2], QString("/expenses"));
        QCOMPARE(m_navigator.locations[3], QString("/purchases"));
    }

    // Each row gives a summary and what the cards must make of it. Only an amount below zero turns
    // a profit card rose; zero, null or missing values keep the normal tone.
    void figures_data()
    {
        QTest::addColumn<QJsonValue>("summary");
        QTest::addColumn<QString>("grossTone");
        QTest::addColumn<bool>("grossTint");
        QTest::addColumn<QString>("netTone");
        QTest::addColumn<bool>("caption");
        QTest::addColumn<QString>("revenue");
        QTest::newRow("profits missing: total profit") << QJsonValue(QJsonObject{
            {"totalRevenue", 1200}, {"totalProfit", 300}, {"grossProfit", QJsonValue()}, {"saleCount", 4}})
                                                       << "blue" << false << "emerald" << false << "1,200";
        QTest::newRow("all zero") << QJsonValue(QJsonObject{{"totalRevenue", 0}, {"grossProfit", 0}, {"netProfit", 0}})
                                  << "blue" << false << "emerald" << false << "0";
        // Untracked revenue of 150 is what brings the caption on the gross profit card, and the
        // test looks for that number in its text.
        QTest::newRow("negative profits, quick sales")
            << QJsonValue(QJsonObject{{"totalRevenue", 500},
                                      {"grossProfit", -20},
                                      {"netProfit", -80},
                                      {"untrackedRevenue", 150}})
            << "rose" << true << "rose" << true << "500";
        // Amounts may arrive as strings. "-1" must still count as negative, while the missing net
        // profit stays emerald.
        QTest::newRow("figures as text") << QJsonValue(QJsonObject{{"totalRevenue", "750.5"}, {"grossProfit", "-1"}})
                                         << "rose" << true << "emerald" << false << "750.5";
        // A null value is no summary at all: figures() takes it as the sign to let the request
        // fail with a 500.
        QTest::newRow("summary failed") << QJsonValue() << "blue" << false << "emerald" << false << "0";
    }
    void figures()
    {
        QFETCH(QJsonValue, summary);
        QFETCH(QString, grossTone);
        QFETCH(bool, grossTint);
        QFETCH(QString, netTone);
        QFETCH(bool, caption);
        QFETCH(QString, revenue);
        // Replaces the reply from init(). It has to happen before open(), which starts the load.
        if (summary.isObject())
            backend().on("GET", "/reports/summary", FakeResponse::json(summary.toObject()));
        else
            backend().on("GET", "/reports/summary", FakeResponse::error(500, "BOOM", "Reports are down"));
        const auto state = open();
        QTRY_VERIFY(settled(*state));
        // Only the number is searched for, so the rest of the money text is free to differ.
        QVERIFY(state->hero().value("value").toString().contains(revenue));
        const QVariantMap gross = card(*state, "grossProfit");
        QCOMPARE(gross.value("tone").toString(), grossTone);
        QCOMPARE(gross.value("tint").toBool(), grossTint);
        QCOMPARE(!gross.value("caption").toString().isEmpty(), caption);
        if (caption)
            QVERIFY(gross.value("caption").toString().contains("150"));
        const QVariantMap net = card(*state, "netProfit");
        QCOMPARE(net.value("tone").toString(), netTone);
        // Unlike the gross profit card, this one is tinted in every row, whatever the sign of its
        // amount.
        QVERIFY(net.value("tint").toBool());
        QVERIFY(!net.value("tappable").toBool());
        QCOMPARE(card(*state, "totalExpenses").value("tone").toString(), QString("rose"));
        QCOMPARE(card(*state, "totalPurchases").value("tone").toString(), QString("orange"));
        if (!summary.isObject())
            QCOMPARE(state->provider()->error(), Text("Reports are down"));
    }

    // Without tax settings (or with them off) there is no tax cell and no tax request; with
    // them on, the first load already asks, and a later change of the settings is followed.
    void tax()
    {
        {
            // The inner blocks destroy the state before signIn() replaces the provider it points
            // to.
            const auto state = open();
            QTRY_VERIFY(settled(*state));
            QVERIFY(!state->taxEnabled());
            QCOMPARE(state->stripCells().size(), 1);
            QCOMPARE(backend().count("GET", "/reports/tax"), 0);
        }
        signIn(vat(false));
        {
            const auto state = open();
            QTRY_VERIFY(settled(*state));
            QCOMPARE(state->stripCells().size(), 1);
            QCOMPARE(backend().count("GET", "/reports/tax"), 0);
        }
        signIn(vat(true));
        const auto state = open();
        // Checked before waiting: the setting comes from the signed-in user, not from a reply.
        QVERIFY(state->taxEnabled());
        QTRY_VERIFY(settled(*state));
        // The two earlier pages sent no tax request, so this 1 belongs wholly to the first load of
        // this page.
        QCOMPARE(backend().count("GET", "/reports/tax"), 1);
        QVERIFY(state->provider()->taxReport().has_value());
        const QVariantList cells = state->stripCells();
        QCOMPARE(cells.size(), 2);
        // The label is built from the shop's own tax name, set to "VAT" by vat().
        QCOMPARE(cells[1].toMap().value("label").toString(), QString("VAT collected"));
        QCOMPARE(cells[1].toMap().value("tone").toString(), QString("sky"));

        QSignalSpy changed(state.get(), &ReportsScreenState::changed);
        // Changes the settings on the provider the open page already uses. The page must notice by
        // itself and emit changed, with no reopening.
        awaitTask(m_auth->applyTaxSettings(vat(false)));
        QVERIFY(!state->taxEnabled());
        QVERIFY(changed.count() > 0);
        QCOMPARE(state->stripCells().size(), 1);
        state->refresh();
        QTRY_VERIFY(settled(*state));
        // The refresh after switching tax off must leave the count at 1.
        QCOMPARE(backend().count("GET", "/reports/tax"), 1);
    }

    // A generation other than the last seen (0 at the start) resets after the frame.
    void storeSwitch()
    {
        const auto state = open();
        QTRY_VERIFY(settled(*state));
        QCOMPARE(backend().count("GET", "/reports/summary"), 1);
        // 0 is the starting generation, so setting it is no change and must not load again.
        state->setStoreGeneration(0);
        QTest::qWait(20);
        QCOMPARE(backend().count("GET", "/reports/summary"), 1);
        // The next load has to fail. A good reply would overwrite the old figures and hide whether
        // the reset had really removed them.
        backend().on("GET", "/reports/summary", FakeResponse::error(500, "BOOM", "down"));
        ApiCacheManager::instance().clear(); // as a store switch does
        state->setStoreGeneration(3);
        // The old summary is still there right after the setter, which shows that the reset waits
        // for the event loop.
        QVERIFY(state->provider()->summary().has_value()); // not inside the setter
        QTRY_COMPARE(backend().count("GET", "/reports/summary"), 2);
        QTRY_VERIFY(settled(*state));
        // The old store's figures are gone, not shown under the new one.
        QVERIFY(!state->provider()->summary().has_value());
        QVERIFY(state->hero().value("value").toString().contains('0'));
        // After dispose() a new generation must not start a load, so the count stays at 2.
        state->dispose();
        state->setStoreGeneration(4);
        QTest::qWait(20);
        QCOMPARE(backend().count("GET", "/reports/summary"), 2);
    }

    // "dayClose=open" opens the sheet once after the first frame, and again only when it
    // comes anew; other values do nothing.
    void dayCloseKey()
    {
        // The view's way in: the shared client, started once the view is complete.
        ApiClient::client().setBaseUrl(QUrl(backend().baseUrl()));
        // Built without a client or user, as the view does it, so the requests go through the
        // shared client pointed at the fake server above.
        auto state = std::make_unique<ReportsScreenState>();
        state->setNavigator(&m_navigator);
        state->setDayCloseSheet([this](QObject *) -> QCoro::Task<void> {
            ++m_sheets;
            co_return;
        });
        // Set before the view is complete, as when the key is already in the route on opening. The
        // sheet must wait for the first frame, so the count is still 0 right after
        // componentComplete().
        state->setRouteDayClose("open");
        state->classBegin();
        state->componentComplete();
        QCOMPARE(m_sheets, 0);
        QTRY_COMPARE(m_sheets, 1);
        // The same value again is no change. "later" opens nothing, but it replaces the stored
        // value, so the "open" that follows counts as new and brings the count to 2.
        state->setRouteDayClose("open");
        state->setRouteDayClose("later");
        QTest::qWait(20);
        QCOMPARE(m_sheets, 1);
        state->setRouteDayClose("open");
        QTRY_COMPARE(m_sheets, 2);
        state->openDayClose();
        // A direct call opens the sheet at once, so no polling is needed.
        QCOMPARE(m_sheets, 3);
    }

    // ---- the product table

    void pages_data()
    {
        // A page holds 15 rows, and the cases sit around that limit: 16 rows leave 1 for the
        // second page, 40 split into 15, 15 and 10.
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<int>("lastPage");
        QTest::newRow("none") << 0 << 0 << "empty" << 0 << 0;
        QTest::newRow("15: one page") << 15 << 1 << "table" << 15 << 15;
        QTest::newRow("16: two pages") << 16 << 2 << "table" << 15 << 1;
        QTest::newRow("40: three pages") << 40 << 3 << "table" << 15 << 10;
    }
    void pages()
    {
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(QString, mode);
        QFETCH(int, firstPage);
        QFETCH(int, lastPage);
        // The loss goes into the last row, which is on the last page. With 0 rows the index is -1
        // and there is nothing to mark.
        backend().on("GET", "/reports/product-sales", FakeResponse::json(productRows(rows, rows - 1)));
        const auto state = table();
        // The state is loading as soon as it is built, before the event loop has run.
        QVERIFY(state->loading());
        QCOMPARE(state->mode(), QString("loading"));
        QTRY_VERIFY(!state->loading());
        QCOMPARE(state->mode(), mode);
        QCOMPARE(state->totalPages(), pages);
        QCOMPARE(state->pageRows().size(), firstPage);
        QVERIFY(!state->canPrevious());
        QCOMPARE(state->canNext(), pages > 1);
        if (pages > 1)
            QCOMPARE(state->pagerText(), QString("Page 1 of %1").arg(pages));
        // The totals are of every row, on every page; a sum below 0 turns rose.
        const QVariantMap totals = state->totals();
        // With 40 rows this is 39 x 10.01 - 500 = -109.61, while the first page alone would sum to
        // 150.15. A total taken from the visible page would therefore have the wrong sign.
        const double profit = rows == 0 ? 0 : (rows - 1) * 10.01 - 500;
        QCOMPARE(totals.value("profitNegative").toBool(), profit < 0);
        QCOMPARE(totals.value("units").toString(), rows == 0 ? QString("0") : formatNumber(rows * 1.5, "en"));
        // Moves to the last page: two steps for 40 rows, none for 0 or 1 page.
        for (int i = 1; i < pages; ++i)
            state->nextPage();
        // An empty table has 0 pages but still stands on page 1, hence the max.
        QCOMPARE(state->page(), std::max(1, pages));
        QCOMPARE(state->pageRows().size(), lastPage);
        QVERIFY(!state->canNext());
        // A step past the last page must be ignored, not only be reported as impossible by
        // canNext().
        state->nextPage();
        QCOMPARE(state->page(), std::max(1, pages));
        QCOMPARE(state->totals(), totals);
        if (rows > 0)
            QVERIFY(state->pageRows().last().toMap().value("profitNegative").toBool());
        // Paging sends nothing.
        QCOMPARE(backend().count("GET", "/reports/product-sales"), 1);
    }

    // A reload with fewer rows brings the page back into range; 0 rows give page 1.
    void reloadKeepsPageInRange()
    {
        // 40 rows allow page 3. The 20 rows that follow make only two pages, so the page falls
        // back to 2, which holds the last 5 rows.
        backend().on("GET", "/reports/product-sales", FakeResponse::json(productRows(40)));
        const auto state = table();
        QTRY_VERIFY(!state->loading());
        state->nextPage();
        state->nextPage();
        QCOMPARE(state->page(), 3);
        // Reloads reach the server (the refresh marks the cache stale).
        backend().on("GET", "/reports/product-sales", FakeResponse::json(productRows(20)));
        ApiCacheManager::instance().clear();
        // Awaiting the task means the new rows are in place when it returns, so the checks below
        // need no polling.
        awaitTask(state->load());
        QCOMPARE(state->pagerText(), QString("Page 2 of 2"));
        QCOMPARE(state->pageRows().size(), 5);
        backend().on("GET", "/reports/product-sales", FakeResponse::json(QJsonArray{}));
        ApiCacheManager::instance().clear();
        awaitTask(state->load());
        QCOMPARE(state->page(), 1);
        QCOMPARE(state->mode(), QString("empty"));
    }

    // A failed first load shows the server's message; rows already held stay on a failed
    // reload, without an error; the range goes out as received.
    void failures()
    {
        ReportedErrors reported;
        backend().on("GET", "/reports/product-sales", FakeResponse::error(500, "BOOM", "Table is down"));
        // The odd date must not be parsed or padded to "2025-01-05", and the missing end must add
        // no "to" key to the query.
        const auto state = table(QStringLiteral("2025-1-5+x&y"), std::nullopt);
        QTRY_VERIFY(!state->loading());
        QCOMPARE(state->mode(), QString("error"));
        QCOMPARE(state->error(), Text("Table is down"));
        QCOMPARE(m_server.lastQuery("GET", "/reports/product-sales"), QString("from=2025-1-5+x&y"));
        QVERIFY(reported.count() >= 1);

        backend().on("GET", "/reports/product-sales", FakeResponse::json(productRows(3)));
        // reload() shows the loading view at once, even with an error still held: loading takes
        // precedence over the error in mode(), and the error is cleared only when good rows
        // arrive.
        state->reload();
        QCOMPARE(state->mode(), QString("loading"));
        QCOMPARE(state->error(), Text("Table is down")); // hidden by the loading view
        QTRY_VERIFY(!state->loading());
        QCOMPARE(state->mode(), QString("table"));
        QVERIFY(!state->error());

        backend().on("GET", "/reports/product-sales", FakeResponse::error(500, "BOOM", "Again"));
        // Without this the cache could answer, and the failing reply would never be reached. The
        // count taken next proves that the server was really asked.
        ApiCacheManager::instance().clear();
        const int asked = backend().count("GET", "/reports/product-sales");
        awaitTask(state->load());
        QCOMPARE(backend().count("GET", "/reports/product-sales"), asked + 1);
        // A failed load() keeps the three rows and sets no error, so the user goes on seeing the
        // table.
        QCOMPARE(state->mode(), QString("table"));
        QCOMPARE(state->rowCount(), 3);
        QVERIFY(!state->error());

        // With neither bound the query is empty. The endpoint still fails here, which does not
        // matter, as only the request is looked at.
        const auto plain = table(std::nullopt, std::nullopt);
        QTRY_VERIFY(!plain->loading());
        QCOMPARE(m_server.lastQuery("GET", "/reports/product-sales"), QString(""));
    }

    // goBack() builds the location from the values the table was opened with, so it works while
    // the first load is still running.
    void goBack()
    {
        backend().on("GET", "/reports/product-sales", FakeResponse::json(QJsonArray{}));
        auto week = std::make_unique<ProductSalesState>(Text("a"), Text("b"), "week", QString(), QString(),
                                                        m_server.client());
        week->setNavigator(&m_navigator);
        week->goBack();
        // The end value holds "&" and "=". They must be percent-encoded, or the reports page would
        // read a second period key from the location.
        auto custom = std::make_unique<ProductSalesState>(Text("a"), Text("b"), "custom", "2025-01-05",
                                                          "&period=x", m_server.client());
        custom->setNavigator(&m_navigator);
        custom->goBack();
        // Empty custom dates stay in the location as empty keys; they are not left out.
        QCOMPARE(m_navigator.locations,
                 QStringList({"/reports?period=week&customFrom=&customTo=",
                              "/reports?period=custom&customFrom=2025-01-05&customTo=%26period%3Dx"}));
        // Lets both loads finish before the states are destroyed and cleanup() stops the server.
        QTRY_VERIFY(!week->loading() && !custom->loading());
    }
};

// Supplies main() and runs the private slots as tests. The .moc include after it is needed because
// a class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestReportsScreen)
#include "test_reports_screen.moc"
