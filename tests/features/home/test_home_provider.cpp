// The dashboard's state holder over sources the test scripts: the role cut of the loads, how
// errors are published beside older figures, overlapping runs ordered by generation, a
// provider released while its loads are held, the closing-time timer, the queued takings that
// never dip, the day-close row, and the catalogue refresh. One run goes over the fake back-end
// to check the requests the real sources send.
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "platform/completer.h"
#include "platform/error_reporter.h"
#include "core/services/day_summary_prefs.h"
#include "features/home/providers/home_provider.h"
#include "platform/preferences.h"

#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "home_double.h"
#include "manual_timers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <set>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// Fills just the two figures these tests compare; the other fields keep the defaults of
// ReportSummary.
ReportSummary summaryOf(double revenue, qint64 count)
{
    ReportSummary r;
    r.totalRevenue = revenue;
    r.saleCount = count;
    return r;
}

// Builds a pending outbox row of kind sale. The total and creation time are columns of the row,
// while the payment method sits only inside the JSON payload, so code that separates credit from
// cash has to parse payloadJson. A credit sale also carries a customer id; a cash sale has none.
OutboxData queuedSale(qint64 id, double total, const QDateTime &created, bool credit = false)
{
    OutboxData row;
    row.id = id;
    row.kind = "sale";
    row.status = "pending";
    row.totalAmount = total;
    row.createdAt = DateTime(created);
    QJsonObject payload{{"paymentMethod", credit ? "CREDIT" : "CASH"}};
    if (credit)
        payload.insert("customerId", "c-1");
    row.payloadJson = QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact));
    return row;
}

// The three rights that make() passes to the provider's constructor, in the same order, so a brace
// list such as {true, false, false} reads as a cashier.
struct Access {
    bool canPos;
    bool canProducts;
    bool owner;
};

} // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the test of the
// same name. The members are rebuilt by init() before every test and every row, so no script,
// preference or timer carries over to the next.
class TestHomeProvider : public QObject {
    Q_OBJECT

    // Shop time is UTC+6 (the default market's zone, no user): 10:00 UTC is 16:00 in the shop.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ManualTimers> m_timers;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<DaySummaryPrefs> m_daySummary;
    std::shared_ptr<Script> m_script;

    // The provider gets the script as a shared pointer, so a test can change answers, failures or
    // the gate after this call and the next run sees them. The summary preferences and the timers
    // are lent from the fixture, so a provider has to be gone before cleanup() frees them; the
    // tests keep theirs as locals.
    std::unique_ptr<HomeProvider> make(Access role)
    {
        return std::make_unique<HomeProvider>(role.canPos, role.canProducts, role.owner, QStringLiteral("Asia/Dhaka"),
                                              scripted(m_script), m_daySummary.get(), *m_timers);
    }
    // Takes the wall-clock time in the shop on 15 January 2026. The value is first written as if
    // it were UTC and then moved back six hours: 16:00 in the shop becomes 10:00 UTC.
    void setShopTime(int hour, int minute, int second = 0)
    {
        QDateTime utc(QDate(2026, 1, 15), QTime(hour, minute, second), Qt::UTC);
        m_clock->set(utc.addSecs(-6 * 3600));
    }
    // Lets held loads answer and drops the gate, so later loads are not held. Does nothing when no
    // gate is set.
    void release()
    {
        if (m_script->gate) {
            m_script->gate->complete(true);
            m_script->gate.reset();
        }
    }

private slots:
    void init()
    {
        m_clock = std::make_unique<ManualClock>();
        // Five hours before the default closing time of 21:00, so unless a test moves the clock an
        // owner's run sets a closing timer and does not ask about the day close.
        setShopTime(16, 0);
        m_timers = std::make_unique<ManualTimers>();
        m_prefs = std::make_unique<Preferences>();
        m_daySummary = std::make_unique<DaySummaryPrefs>(*m_prefs);
        m_script = std::make_shared<Script>();
    }
    void cleanup()
    {
        // A failed QVERIFY or QCOMPARE returns from the test at once and can leave loads waiting
        // on the gate. They are completed here so that no run stays suspended into the next test.
        release();
        // Gives the event loop one pass, so that whatever the release has queued runs while the
        // script and timers still exist. The resets after it go in reverse order of creation:
        // DaySummaryPrefs refers to Preferences and must go first.
        QTest::qWait(0);
        m_script.reset();
        m_daySummary.reset();
        m_prefs.reset();
        m_timers.reset();
        m_clock.reset();
    }

    // The call lists are compared in order, so they also fix the sequence in which the loads
    // start. An owner takes the day's sale count from the summary, while a cashier, who may not
    // load the summary, asks for "today" instead.
    void loadsFollowTheRole_data()
    {
        QTest::addColumn<Access>("role");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("owner, every route") << Access{true, true, true}
                                            << QStringList{"summary", "trend", "top", "stats", "recent", "lowStock",
                                                           "purchases"};
        QTest::newRow("cashier") << Access{true, false, false} << QStringList{"stats", "recent", "today"};
        QTest::newRow("stock manager") << Access{false, true, false} << QStringList{"lowStock", "purchases"};
    }
    void loadsFollowTheRole()
    {
        QFETCH(Access, role);
        QFETCH(QStringList, calls);
        // Scripted for every role, though only the cashier may end up with it: the check on
        // todaySaleCount() below expects 4 there and no value for the owner and the stock manager.
        m_script->todayTotal = 4;
        m_script->lowStock.meta.lowStockCount = 2;
        auto provider = make(role);
        QSignalSpy changed(provider.get(), &HomeProvider::changed);
        awaitTask(provider->fetchAll());
        QCOMPARE(m_script->calls, calls);
        QVERIFY(provider->loaded() && !provider->loading() && !provider->refreshing());
        QCOMPARE(provider->summary().has_value(), role.owner);
        QCOMPARE(provider->trend().has_value(), role.owner);
        QCOMPARE(provider->topProducts().has_value(), role.owner);
        QCOMPARE(provider->lowStock().has_value(), role.canProducts);
        QCOMPARE(provider->purchaseSummary().has_value(), role.canProducts);
        QCOMPARE(provider->todaySaleCount(), role.canPos && !role.owner ? std::optional<qint64>(4) : std::nullopt);
        // No timer but for owners and admins (closing 21:00, now 16:00).
        QCOMPARE(m_timers->activeCount(), role.owner ? 1 : 0);
        QVERIFY(changed.count() >= 2); // refreshing, then done
    }

    void rangesAreTheShopDay()
    {
        auto provider = make({true, true, true});
        awaitTask(provider->fetchAll());
        // The bounds are the shop's calendar day written with a Z suffix, not converted to UTC; a
        // converted start would read 18:00 on 14 January. The top products cover seven days
        // counting today, 9 to 15 January.
        QCOMPARE(m_script->rangeArgs,
                 (QStringList{"summary 2026-01-15T00:00:00.000Z 2026-01-15T23:59:59.999Z",
                              "top 2026-01-09T00:00:00.000Z 2026-01-15T23:59:59.999Z"}));
    }

    // A failure shows only while its section never had data; a failed load of a section that
    // has figures keeps them without an error.
    void errorsOnlyWhereNothingIsShown()
    {
        ReportedErrors reported;
        // Every load an owner makes at this hour fails, which gives the seven reports counted
        // below, one for each section.
        m_script->failing = {"summary", "recent", "lowStock", "top", "trend", "stats", "purchases"};
        auto provider = make({true, true, true});
        awaitTask(provider->fetchAll());
        QVERIFY(provider->summaryError() && provider->recentError() && provider->lowStockError() &&
                provider->topError());
        QCOMPARE(reported.count(), 7);
        // A run in which everything failed still counts as loaded: the flag says that a run has
        // ended, not that there are figures.
        QVERIFY(provider->loaded());

        // The same provider now gets its first data, and each section's error goes away with it.
        m_script->failing.clear();
        m_script->summary = summaryOf(120, 2);
        awaitTask(provider->fetchAll());
        QVERIFY(!provider->hasAnyError());

        m_script->failing = {"summary", "recent", "lowStock", "top"};
        // The script holds 999 while the summary fails, so the 120 checked at the end can only be
        // the figure kept from the second run.
        m_script->summary = summaryOf(999, 9);
        awaitTask(provider->fetchAll());
        QVERIFY(!provider->hasAnyError());
        QCOMPARE(provider->summary()->totalRevenue, 120.0);
    }

    // A cashier has no summary load, so the failed count of today's sales is published through
    // summaryError(). The recent sales, which loaded, stay without an error.
    void todaysCountFailureIsTheSummarysError()
    {
        ReportedErrors reported;
        m_script->failing = {"today"};
        auto provider = make({true, false, false});
        awaitTask(provider->fetchAll());
        QVERIFY(provider->summaryError());
        QVERIFY(!provider->recentError());
    }

    // Two deliveries in a row with the answers held: only the second run stores anything, in
    // whatever order the answers come.
    void theNewestRunWins()
    {
        auto provider = make({true, true, true});
        Completer<bool> first;
        // The gate holds a copy of the completer, and completing the local one answers the loads
        // waiting on it. Since a QCoro task starts running when it is called, the first run is
        // already waiting on this gate when the second gate replaces it.
        m_script->gate = first;
        m_script->summary = summaryOf(100, 1);
        QCoro::Task<void> run1 = provider->fetchAll();
        Completer<bool> second;
        m_script->gate = second;
        m_script->summary = summaryOf(200, 2);
        QCoro::Task<void> run2 = provider->fetchAll();
        QVERIFY(provider->refreshing());
        // The newer run is answered first and stores 200. The older one is answered afterwards and
        // must neither overwrite that figure nor touch the refreshing flag.
        second.complete(true);
        awaitTask(std::move(run2));
        QCOMPARE(provider->summary()->totalRevenue, 200.0);
        QVERIFY(!provider->refreshing());
        first.complete(true);
        awaitTask(std::move(run1));
        QCOMPARE(provider->summary()->totalRevenue, 200.0);
        QVERIFY(!provider->refreshing() && provider->loaded());
        // The gate was already completed by hand, so it is dropped here; otherwise cleanup() would
        // complete it a second time.
        m_script->gate.reset();
    }

    // A store switch releases the provider while its loads are held: nothing is written and
    // nothing notified when they answer.
    void aReleasedProviderDropsItsAnswers()
    {
        auto provider = make({true, true, true});
        Completer<bool> held;
        m_script->gate = held;
        m_script->summary = summaryOf(100, 1);
        QCoro::Task<void> run = provider->fetchAll();
        // A QPointer turns null when its object is destroyed, which shows that the suspended run
        // does not keep the provider alive.
        QPointer<HomeProvider> watch(provider.get());
        // The spy is attached after fetchAll() has started, so the notice that a refresh began is
        // not counted and any signal seen here comes from the release or from a late answer. The
        // spy can still be read once the provider is gone.
        QSignalSpy changed(provider.get(), &HomeProvider::changed);
        provider->dispose();
        provider.reset();
        QVERIFY(!watch);
        held.complete(true);
        awaitTask(std::move(run));
        QCOMPARE(changed.count(), 0);
        m_script->gate.reset();

        // Disposed but alive: answers are dropped and nobody hears of them.
        auto kept = make({true, true, true});
        Completer<bool> held2;
        m_script->gate = held2;
        QCoro::Task<void> run2 = kept->fetchAll();
        QSignalSpy keptChanged(kept.get(), &HomeProvider::changed);
        kept->dispose();
        held2.complete(true);
        awaitTask(std::move(run2));
        // The answers arrived after dispose(), so the section never got a value, and the finished
        // run set no closing timer either.
        QVERIFY(!kept->summary());
        QCOMPARE(keptChanged.count(), 0);
        QCOMPARE(m_timers->activeCount(), 0);
        m_script->gate.reset();
    }

    // The wait is counted in whole minutes, ignoring the seconds of the current time, plus one
    // second. From 18:00:59 to 18:30 that is 30 minutes, so 1801; from 20:58:45 to 21:00 it is 2
    // minutes, so 121. The timer therefore fires after closing, here at 18:31:00 and 21:00:46.
    // Within the closing minute itself no minutes are left and no timer is set.
    void closingTimer_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<QTime>("shopNow");
        QTest::addColumn<qint64>("seconds"); // 0: no timer
        QTest::newRow("18:30 at 18:00:59") << "18:30" << QTime(18, 0, 59) << qint64(1801);
        QTest::newRow("21:00 at 20:58:45") << "21:00" << QTime(20, 58, 45) << qint64(121);
        QTest::newRow("18:30 at 18:30:05") << "18:30" << QTime(18, 30, 5) << qint64(0);
        QTest::newRow("21:00 at 21:00:10") << "21:00" << QTime(21, 0, 10) << qint64(0);
    }
    void closingTimer()
    {
        QFETCH(QString, closing);
        QFETCH(QTime, shopNow);
        QFETCH(qint64, seconds);
        QVERIFY(m_daySummary->setClosingTime(closing));
        setShopTime(shopNow.hour(), shopNow.minute(), shopNow.second());
        auto provider = make({true, true, true});
        awaitTask(provider->fetchAll());
        QCOMPARE(provider->closingTime(), closing);
        if (seconds == 0) {
            QCOMPARE(m_timers->activeCount(), 0);
            return;
        }
        QCOMPARE(m_timers->activeIntervals(), (QList<std::chrono::milliseconds>{std::chrono::seconds(seconds)}));
        // Fired by hand: a new run.
        m_script->calls.clear();
        const int before = provider->generation();
        // The clock moves before the timers, so the run started by the timer already reads a time
        // past closing.
        m_clock->advance(seconds * 1000);
        m_timers->advance(std::chrono::seconds(seconds));
        QCOMPARE(provider->generation(), before + 1);
        // The timer starts this run itself and the test has no task to await, so it polls until
        // the run is over.
        QTRY_VERIFY(!provider->refreshing());
        QVERIFY(m_script->calls.contains("summary"));
    }

    void noClosingTimerWhenUnreadableOrNotOwner()
    {
        // An unreadable stored text reads as "21:00" (the preference's own default).
        m_prefs->setString(DaySummaryPrefs::kClosingTimeKey, "late");
        auto provider = make({true, true, true});
        awaitTask(provider->fetchAll());
        QCOMPARE(provider->closingTime(), QStringLiteral("21:00"));
        // With 21:00 as the closing time and 16:00 on the clock, a timer is still due; dispose()
        // must then cancel it.
        QCOMPARE(m_timers->activeCount(), 1);
        provider->dispose();
        QCOMPARE(m_timers->activeCount(), 0);
    }

    // Queued sales raise the figures at once; a delivered one leaves the outbox before the
    // server holds it, so the shown figures keep it until the next successful run.
    void queuedTakingsNeverDip()
    {
        auto provider = make({true, true, true});
        const QDateTime today = m_clock->now();
        const QDateTime yesterday = today.addDays(-1);
        QSignalSpy changed(provider.get(), &HomeProvider::changed);
        // Each call passes the whole outbox, not a change to it. Sales 1 and 2 give a count of 2,
        // a total of 250 and a credit part of 150; sale 3 was created yesterday and is left out.
        provider->onQueued({queuedSale(1, 100, today), queuedSale(2, 150, today, true), queuedSale(3, 999, yesterday)});
        QCOMPARE(provider->queuedShown(), (QueuedTakings{2, 250, 150}));
        QCOMPARE(changed.count(), 1);

        provider->onQueued({queuedSale(2, 150, today, true)}); // #1 delivered
        // queued() follows the outbox and drops to 1, while queuedShown() stays at 2. Nothing
        // visible has changed, so no further signal is sent.
        QCOMPARE(provider->queued().count, 1);
        QCOMPARE(provider->queuedShown().count, 2);
        QCOMPARE(changed.count(), 1);

        // The next run re-bases on what is still queued now.
        awaitTask(provider->fetchAll());
        QCOMPARE(provider->queuedShown(), (QueuedTakings{1, 150, 150}));

        // A failed summary keeps the shown value.
        m_script->failing = {"summary"};
        // The outbox is now empty, but only a successful summary may lower the shown count, so it
        // stays at 1 after the failed run.
        provider->onQueued({});
        awaitTask(provider->fetchAll());
        QCOMPARE(provider->queuedShown().count, 1);
    }

    void pendingCountNotifiesOnChangeOnly()
    {
        auto provider = make({true, true, true});
        QSignalSpy changed(provider.get(), &HomeProvider::changed);
        // The count starts at zero, so this call changes nothing. Of the three calls only the
        // first 3 sends a signal.
        provider->onPendingCount(0);
        provider->onPendingCount(3);
        provider->onPendingCount(3);
        QCOMPARE(changed.count(), 1);
        // value(0) yields a default row when the list is empty instead of reading out of range.
        // The unsynced row needs no load: this provider has never fetched.
        QCOMPARE(provider->attentionRows().value(0).kind, AttentionKind::unsynced);
    }

    void attentionFromTheFields()
    {
        m_script->stats.customersWithDue = 0;
        m_script->stats.totalDue = 0;
        m_script->lowStock.meta.lowStockCount = 3;
        m_script->lowStock.meta.outOfStockCount = 0;
        m_script->purchases.outstandingTotal = 80;
        auto provider = make({true, true, true});
        awaitTask(provider->fetchAll());
        // The server reports no customer debt, so the 150 in the first row comes entirely from
        // this queued credit sale. Its customer count stays 0, because only the server's figure
        // feeds it.
        provider->onQueued({queuedSale(1, 150, m_clock->now(), true)});
        const QList<AttentionRow> rows = provider->attentionRows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), (AttentionRow{AttentionKind::customersDue, 0, 150.0}));
        QCOMPARE(rows.at(1), (AttentionRow{AttentionKind::lowStock, 3, std::nullopt}));
        QCOMPARE(rows.at(2), (AttentionRow{AttentionKind::supplierDue, std::nullopt, 80.0}));

        // A user who may not open the products sees no stock or supplier rows.
        auto cashier = make({true, false, false});
        awaitTask(cashier->fetchAll());
        QVERIFY(cashier->attentionRows().isEmpty());
    }

    // The closing time is the default 21:00. The day close is asked for only past closing and when
    // the day has sales, whether from the server or still in the outbox; the day counts as not
    // closed when the answer holds no close record.
    void dayClose_data()
    {
        QTest::addColumn<QTime>("shopNow");
        QTest::addColumn<qint64>("serverSales");
        QTest::addColumn<int>("queued");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("notClosed");
        QTest::newRow("before closing") << QTime(20, 0) << qint64(3) << 0 << false << false << false;
        QTest::newRow("past closing, no sales") << QTime(21, 30) << qint64(0) << 0 << false << false << false;
        QTest::newRow("past closing, sales, open day") << QTime(21, 30) << qint64(3) << 0 << false << true << true;
        QTest::newRow("past closing, only queued") << QTime(21, 30) << qint64(0) << 1 << false << true << true;
        QTest::newRow("past closing, closed") << QTime(21, 30) << qint64(3) << 0 << true << true << false;
    }
    void dayClose()
    {
        QFETCH(QTime, shopNow);
        QFETCH(qint64, serverSales);
        QFETCH(int, queued);
        QFETCH(bool, closed);
        setShopTime(shopNow.hour(), shopNow.minute());
        m_script->summary = summaryOf(100, serverSales);
        if (closed)
            m_script->dayClose.close = DayCloseRecord{};
        auto provider = make({true, true, true});
        // Queued before the run, because the run decides whether to ask about the day close and
        // must already count this sale.
        if (queued)
            provider->onQueued({queuedSale(1, 50, m_clock->now())});
        // One pending item puts the unsynced row first, which fixes the place of the day-close row
        // at index 1.
        provider->onPendingCount(1);
        awaitTask(provider->fetchAll());
        QTEST(m_script->calls.contains("dayClose"), "asked");
        QTEST(provider->dayNotClosed(), "notClosed");
        // An answer is kept whenever the question was asked, also when it says the day is still
        // open; has_value() alone does not mean closed.
        QCOMPARE(provider->dayClose().has_value(), m_script->calls.contains("dayClose"));
        if (m_script->calls.contains("dayClose"))
            QCOMPARE(m_script->dayCloseArgs,
                     (QStringList{"2026-01-15", "2026-01-15T00:00:00.000Z", "2026-01-15T23:59:59.999Z"}));
        const QList<AttentionRow> rows = provider->attentionRows();
        QCOMPARE(rows.value(0).kind, AttentionKind::unsynced);
        // Checked both ways: the row must be there when the day is not closed and must not be
        // there otherwise.
        QCOMPARE(rows.size() > 1 && rows.at(1).kind == AttentionKind::closeDay, provider->dayNotClosed());
    }

    // The first run learns that the day is open. When the question fails in the second run, that
    // knowledge stays, so the reminder does not vanish because of an error, and the failure is
    // still reported.
    void aFailedDayCloseKeepsTheOldState()
    {
        ReportedErrors reported;
        setShopTime(21, 30);
        m_script->summary = summaryOf(100, 2);
        auto provider = make({true, true, true});
        awaitTask(provider->fetchAll());
        QVERIFY(provider->dayNotClosed());
        m_script->failing = {"dayClose"};
        awaitTask(provider->fetchAll());
        QVERIFY(provider->dayNotClosed());
        QVERIFY(reported.anyContext("HomeProvider.dayClose"));
    }

    void refreshStockReloadsOnlyTheLowStock()
    {
        ReportedErrors reported;
        m_script->failing = {"lowStock"};
        auto provider = make({true, true, true});
        awaitTask(provider->fetchAll());
        QVERIFY(provider->lowStockError());
        const int generation = provider->generation();

        m_script->calls.clear();
        awaitTask(provider->refreshStock()); // still failing: nothing changes
        QVERIFY(provider->lowStockError());

        m_script->failing.clear();
        m_script->lowStock.meta.lowStockCount = 5;
        m_script->lowStock.meta.outOfStockCount = 2;
        // Attached after the failing refresh, so the single signal counted below belongs to the
        // successful one.
        QSignalSpy changed(provider.get(), &HomeProvider::changed);
        awaitTask(provider->refreshStock());
        // The list was cleared after the full run, so the two entries are the failed and the
        // successful refresh, with no other section loaded.
        QCOMPARE(m_script->calls, (QStringList{"lowStock", "lowStock"}));
        QVERIFY(!provider->lowStockError());
        QCOMPARE(provider->lowStockCount(), std::optional<int>(5));
        QCOMPARE(provider->outOfStockCount(), std::optional<int>(2));
        QCOMPARE(changed.count(), 1);
        // A stock refresh is not a new run: it leaves the generation alone, which is what decides
        // whether the answers of a full run are still current.
        QCOMPARE(provider->generation(), generation);

        // Without the right to products the call ends without a request, even on a provider that
        // has never loaded.
        auto noProducts = make({true, false, false});
        m_script->calls.clear();
        awaitTask(noProducts->refreshStock());
        QVERIFY(m_script->calls.isEmpty());
    }

    // The real sources over the fake back-end: the requests the dashboard sends.
    void theServicesAskTheBackEnd()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        HttpClient client{QUrl(backend.baseUrl())};
        // The cache is one instance for the whole process, so it is emptied to make this run start
        // from requests rather than from answers kept earlier.
        ApiCacheManager::instance().clear();
        backend.on("GET", "/reports/summary", FakeResponse::json(QJsonObject{{"totalRevenue", 50}, {"saleCount", 1}}));
        backend.on("GET", "/reports/daily-trend", FakeResponse::json(QJsonArray{}));
        backend.on("GET", "/reports/top-products", FakeResponse::json(QJsonArray{}));
        backend.on("GET", "/customers/stats", FakeResponse::json(QJsonObject{{"totalDue", 10}}));
        backend.on("GET", "/sales", FakeResponse::json(QJsonObject{{"data", QJsonArray{}}, {"total", 0}}));
        backend.on("GET", "/stock-purchases/summary", FakeResponse::json(QJsonObject{{"outstandingTotal", 5}}));
        // Declared after the back-end and the client, so it is destroyed before them. At 16:00 the
        // run does not reach the day-close question, so no route is set for it.
        HomeProvider provider(true, true, true, "Asia/Dhaka", HomeSources::services(client, CachedProducts(nullptr)),
                              m_daySummary.get(), *m_timers);
        awaitTask(provider.fetchAll());
        QCOMPARE(provider.summary()->totalRevenue, 50.0);
        QCOMPARE(provider.recentSales()->size(), 0);
        QCOMPARE(provider.purchaseSummary()->outstandingTotal, 5.0);
        const QUrlQuery recent = backend.requestsTo("GET", "/sales").value(0).query;
        QCOMPARE(recent.queryItemValue("limit"), QStringLiteral("5"));
        QCOMPARE(recent.queryItemValue("page"), QStringLiteral("1"));
        const QUrlQuery top = backend.requestsTo("GET", "/reports/top-products").value(0).query;
        // Fully decoded, so the comparison does not depend on whether the colons of the time were
        // percent-encoded in the request.
        QCOMPARE(top.queryItemValue("from", QUrl::FullyDecoded), QStringLiteral("2026-01-09T00:00:00.000Z"));
        QCOMPARE(backend.count("GET", "/stock-purchases/summary"), 1);
    }
};

// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here as well.
QTEST_MAIN(TestHomeProvider)
#include "test_home_provider.moc"
