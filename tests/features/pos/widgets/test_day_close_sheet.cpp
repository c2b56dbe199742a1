// The day close and the end-of-day summary: the "/day-close" client on the wire, the sheet's
// arithmetic, field filters and single save, its keys, and the summary watcher's decision,
// triggers and closing-time timer on a manual clock and manual timers.
#include "api_fixture.h"
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "manual_timers.h"
#include "platform_fakes.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/services/day_summary_prefs.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/utils/day_summary.h"
#include "core/utils/shop_time.h"
#include "domain/malformed_response.h"
#include "features/pos/data/day_close_api_service.h"
#include "features/pos/widgets/day_close_sheet_state.h"
#include "features/pos/widgets/day_summary_sheet_state.h"
#include "features/pos/widgets/day_summary_watch.h"
#include "platform/dialog_host.h"
#include "platform/app_lifecycle.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QDir>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;
using namespace std::chrono_literals;

namespace {

// Shop wall clock (Asia/Dhaka, UTC+6) as the real instant.
QDateTime shopClock(int h, int m, int s = 0, int day = 15)
{
    // The wall time is first read as UTC and then moved back six hours: 21:30 on the 15th becomes
    // 15:30 UTC the same day, and 00:30 on the 16th becomes 18:30 UTC on the 15th.
    return QDateTime(QDate(2026, 1, day), QTime(h, m, s), Qt::UTC).addSecs(-6 * 3600);
}

// A null "close" is how the answer says the day is still open. A null breakdown is accepted too
// and must load as all zeros.
QJsonObject openDay(const QJsonValue &breakdown, double suggested = 500)
{
    return QJsonObject{{"close", QJsonValue()}, {"breakdown", breakdown}, {"suggestedOpeningFloat", suggested}};
}

// Sales plus collections less expenses and purchases: 250.5 + 20 - 30.25 - 40 = 200.25. The
// expected cash in the tests below is the opening float plus this 200.25, so a changed figure here
// moves all of those numbers.
const QJsonObject kExampleBreakdown{{"cashSales", 250.5},
                                    {"cashOnCredit", 0},
                                    {"cashCollections", 20},
                                    {"cashExpenses", 30.25},
                                    {"cashPurchases", 40}};

// The event carries no text and no modifiers, so the sheet can decide only by key code and by the
// repeat flag.
QKeyEvent press(int key, bool autoRepeat = false)
{
    return QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
}

} // namespace

// QtTest runs init() and cleanup() around each test row, so the members below hold the world of a
// single row, apart from the translator, which is loaded once. Tests put their answers on the fake
// backend first, then build a sheet or a watcher, and then drive it by direct calls, the lifecycle
// fake, the clock or the timers. Most work behind those calls is asynchronous, which is why
// results are awaited with QTRY macros or a signal spy.
class TestDayCloseSheet : public QObject {
    Q_OBJECT

    ApiFixture m_server;
    JsonTranslator m_translator;
    // localNow() follows this clock although it is not passed in, so setting it moves the business
    // day for the sheet, the watcher and the tests' own expected dates.
    std::unique_ptr<ManualClock> m_clock;
    QStringList m_toasts;
    // Stands in for real input focus. The sheet's hook reads it at each call, so a test can flip
    // it while a sheet is open.
    bool m_fieldFocus = false;

    FakeBackend &backend() { return m_server.backend(); }

    // ---- the summary watcher's world
    std::unique_ptr<MemorySecureStore> m_secrets;
    // Held by value for the whole run and emptied in init(), since seen days and the on/off switch
    // would otherwise carry over to the next row.
    Preferences m_prefs;
    std::unique_ptr<AuthProvider> m_auth;
    std::unique_ptr<DaySummaryPrefs> m_summaryPrefs;
    std::unique_ptr<FakeAppLifecycle> m_lifecycle;
    std::unique_ptr<ManualTimers> m_timers;
    // One entry for each time the watcher opened its sheet, in order; the tests read its size as
    // the number of sheets shown.
    QList<DaySummaryData> m_shown;
    std::optional<Completer<bool>> m_sheetGate; // set: the sheet stays open until completed

    // Signs in with the demo user under the given role, written to both "role" and "roles" so that
    // the two agree. It returns only when setAuth has finished, so a watcher started afterwards
    // finds the user and the active store in place.
    void signIn(const QString &role)
    {
        QJsonObject user = DemoShop::user();
        user["role"] = role;
        user["roles"] = QJsonArray{role};
        QList<StoreInfo> stores;
        for (const QJsonValue &store : DemoShop::stores())
            stores.append(StoreInfo::fromJson(store.toObject()));
        // A second store beside the demo ones, needed for switching stores. Its country is not
        // part of what the tests compare.
        stores.append(StoreInfo{"st-second", "Corner Mart - Station", std::nullopt, std::nullopt, std::nullopt});
        awaitTask(m_auth->setAuth(DemoShop::token(), UserInfo::fromJson(user), stores));
    }

    // Net profit (120 by default) and total profit (90) differ on purpose: the figure on the sheet
    // tells which of the two was used. A later call for the same path replaces the earlier answer.
    void daySales(double revenue, qint64 count, QJsonValue netProfit = 120.0)
    {
        backend().on("GET", "/reports/summary",
                     FakeResponse::json(QJsonObject{{"totalRevenue", revenue},
                                                    {"saleCount", count},
                                                    {"netProfit", netProfit},
                                                    {"totalProfit", 90},
                                                    {"untrackedRevenue", 0}}));
    }

    // The watcher gets plain pointers to the fixture's members. It is returned to a local of the
    // test, so it is destroyed before cleanup() frees what it points to.
    std::unique_ptr<DaySummaryWatch> watch()
    {
        DaySummaryWatch::Deps deps;
        deps.auth = m_auth.get();
        deps.prefs = m_summaryPrefs.get();
        deps.lifecycle = m_lifecycle.get();
        deps.timers = m_timers.get();
        deps.client = &m_server.client();
        // Takes the place of the real sheet. The data is recorded before any waiting, so a test
        // can see that the sheet is open while this task is still suspended. Without a gate the
        // task ends at once, as if the user had closed the sheet immediately.
        deps.showSheet = [this](DaySummaryData data) -> QCoro::Task<void> {
            m_shown.append(data);
            if (m_sheetGate) {
                // Waits on a copy, because a test may reset m_sheetGate while this task is
                // suspended. Copies share one completion, so completing any of them wakes the
                // task.
                const Completer<bool> gate = *m_sheetGate;
                co_await gate;
            }
        };
        return std::make_unique<DaySummaryWatch>(std::move(deps));
    }

    // Starts the watcher and waits for its first check.
    std::unique_ptr<DaySummaryWatch> startedWatch()
    {
        auto w = watch();
        // The spy is attached before start(), or a check that ends quickly could be missed and the
        // wait would time out.
        QSignalSpy checked(w.get(), &DaySummaryWatch::checked);
        w->start();
        // QTRY_VERIFY contains a bare return on failure, which does not compile in a function that
        // returns a value; the lambda gives it a void one. A timeout therefore marks the test
        // failed but leaves only the lambda, and the watcher is still returned.
        [&] { QTRY_VERIFY(checked.count() >= 1); }();
        return w;
    }

    // Builds a sheet on the fixture's client with toasts collected as "ok: " or "error: " plus the
    // text. The state begins its load by itself, so the "/day-close" answer has to be registered
    // before this is called.
    std::unique_ptr<DayCloseSheetState> openSheet()
    {
        DayCloseSheetState::Hooks hooks;
        hooks.successToast = [this](const QString &text) { m_toasts.append("ok: " + text); };
        hooks.errorToast = [this](const QString &text) { m_toasts.append("error: " + text); };
        hooks.isTextInputFocused = [this] { return m_fieldFocus; };
        // Key events reach the state only through the tests' own handleKey() calls.
        hooks.registerKeys = false;
        auto sheet = std::make_unique<DayCloseSheetState>(std::make_unique<DayCloseApiService>(m_server.client()),
                                                          nullptr, QStringLiteral("en"), hooks);
        return sheet;
    }

    // Opens a sheet on the given answer and waits until the load has ended. The lambda around
    // QTRY_VERIFY is there for the same reason as in startedWatch().
    std::unique_ptr<DayCloseSheetState> loadedSheet(const QJsonObject &answer)
    {
        backend().on("GET", "/day-close", FakeResponse::json(answer));
        auto sheet = openSheet();
        [&] { QTRY_VERIFY(!sheet->isLoading()); }();
        return sheet;
    }

private slots:
    void initTestCase()
    {
        // The tests compare finished English sentences such as "Short by ৳0.25", so the shipped
        // texts must be loaded and installed before any sheet is built.
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
        loadShippedFonts(); // the sheet's glyphs come from the shipped icon font
    }

    // The order matters. The server runs before anything uses its client, and the clock, the
    // emptied preferences and the secret store exist before AuthProvider, which is handed all of
    // them.
    void init()
    {
        QVERIFY(m_server.start());
        ApiFixture::signInAs("OWNER");
        // 21:30 is past the 21:00 closing time, so a watcher is due at once unless a test moves
        // the clock back.
        m_clock = std::make_unique<ManualClock>(shopClock(21, 30));
        m_toasts.clear();
        m_fieldFocus = false;
        m_prefs.clear();
        m_secrets = std::make_unique<MemorySecureStore>();
        m_auth = std::make_unique<AuthProvider>(*m_secrets, m_prefs, *m_clock, m_server.client());
        // The provider loads its stored state asynchronously; waiting here keeps that load from
        // overlapping a signIn() in the test.
        QTRY_VERIFY(m_auth->isLoaded());
        m_summaryPrefs = std::make_unique<DaySummaryPrefs>(m_prefs);
        m_lifecycle = std::make_unique<FakeAppLifecycle>();
        m_timers = std::make_unique<ManualTimers>();
        m_shown.clear();
        m_sheetGate.reset();
        // The default for customer dues, so that only tests about dues need to register their own.
        backend().on("GET", "/customers/stats", FakeResponse::json(QJsonObject{{"totalDue", 1480}}));
    }

    // The provider goes first because it was built on the clock, the secret store and the client.
    // The secret store and the lifecycle fake stay until init() replaces them, when nothing from
    // the previous row uses them any more.
    void cleanup()
    {
        m_auth.reset();
        m_summaryPrefs.reset();
        m_timers.reset();
        m_clock.reset();
        m_server.stop();
    }

    // ---- the client

    void theWire()
    {
        backend().on("GET", "/day-close", FakeResponse::json(openDay(kExampleBreakdown)));
        // Expected cash comes as text while the other amounts are numbers, and the user name is
        // null. The record must come out as 300.25 and as an empty optional.
        backend().on("POST", "/day-close", FakeResponse::json(QJsonObject{{"expectedCash", "300.25"},
                                                                          {"countedCash", 300},
                                                                          {"difference", -0.25},
                                                                          {"userName", QJsonValue()}}));
        DayCloseApiService api(m_server.client());
        const DayCloseState state = awaitTask(api.getDayClose("2026-01-15", QStringLiteral("2026-01-15T00:00:00.000Z"),
                                                              QStringLiteral("2026-01-15T23:59:59.999Z")));
        // The whole query is compared, so the order of the parameters and the unescaped colons are
        // fixed as well.
        QCOMPARE(m_server.lastQuery("GET", "/day-close"),
                 QStringLiteral("businessDate=2026-01-15&from=2026-01-15T00:00:00.000Z&to=2026-01-15T23:59:59.999Z"));
        QVERIFY(!state.close);
        QCOMPARE(state.breakdown.cashExpenses, 30.25);
        QCOMPARE(state.suggestedOpeningFloat, 500.0);
        // Absent bounds must leave "from" and "to" out altogether, not send them empty.
        awaitTask(api.getDayClose("2026-01-15", std::nullopt, std::nullopt));
        QCOMPARE(m_server.lastQuery("GET", "/day-close"), QStringLiteral("businessDate=2026-01-15"));

        // The service passes the bounds through unread, so "a" and "b" are enough to show where
        // each one lands.
        const DayCloseRecord saved = awaitTask(api.createDayClose("2026-01-15", QStringLiteral("a"), QStringLiteral("b"), 100, 300));
        // Compared byte for byte: key order counts, and whole amounts are written with a decimal,
        // as in 100.0.
        QCOMPARE(backend().requestsTo("POST", "/day-close").last().body,
                 QByteArray(R"({"businessDate":"2026-01-15","from":"a","to":"b","openingFloat":100.0,"countedCash":300.0})"));
        QCOMPARE(saved, (DayCloseRecord{300.25, 300, -0.25, std::nullopt}));
    }

    // The line between lenient and strict: an amount of the wrong kind falls back to 0, and
    // missing parts or an empty body read as an open day with no cash. A "close" or "breakdown"
    // that is present but is not an object must fail, since a guess there could show a closed day
    // as open.
    void lenientAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<double>("cashSales");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("fails");
        QTest::newRow("number") << QByteArray(R"({"breakdown":{"cashSales":5}})") << 5.0 << false << false;
        QTest::newRow("text") << QByteArray(R"({"breakdown":{"cashSales":"5.0"}})") << 5.0 << false << false;
        QTest::newRow("flag") << QByteArray(R"({"breakdown":{"cashSales":true}})") << 0.0 << false << false;
        QTest::newRow("not a number") << QByteArray(R"({"breakdown":{"cashSales":"abc"}})") << 0.0 << false << false;
        QTest::newRow("no breakdown") << QByteArray(R"({"close":null})") << 0.0 << false << false;
        QTest::newRow("empty body") << QByteArray() << 0.0 << false << false;
        QTest::newRow("closed") << QByteArray(R"({"close":{"countedCash":"12"}})") << 0.0 << true << false;
        QTest::newRow("close not an object") << QByteArray(R"({"close":"yes"})") << 0.0 << false << true;
        QTest::newRow("breakdown a list") << QByteArray(R"({"breakdown":[]})") << 0.0 << false << true;
    }

    void lenientAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(double, cashSales);
        QFETCH(bool, closed);
        QFETCH(bool, fails);
        // The body is sent as raw bytes, because the empty one could not be built from a JSON
        // object.
        FakeResponse raw;
        raw.body = answer;
        raw.headers = {{"Content-Type", "application/json"}};
        backend().on("GET", "/day-close", raw);
        DayCloseApiService api(m_server.client());
        // Both outcomes are checked: a row that should fail but parses stops at the first QVERIFY,
        // and a row that should parse but throws stops in the catch. An exception of another type
        // is not caught here and fails the test.
        try {
            const DayCloseState state = awaitTask(api.getDayClose("2026-01-15", std::nullopt, std::nullopt));
            QVERIFY(!fails);
            QCOMPARE(state.breakdown.cashSales, cashSales);
            QCOMPARE(state.close.has_value(), closed);
        } catch (const MalformedResponseException &) {
            QVERIFY(fails);
        }
    }

    // ---- the sheet

    void theSheetAsksForTheShopDay()
    {
        auto sheet = loadedSheet(openDay(kExampleBreakdown));
        // 21:30 on 15 January in Dhaka: that shop day, its wall-clock bounds.
        QCOMPARE(m_server.lastQuery("GET", "/day-close"),
                 QStringLiteral("businessDate=2026-01-15&from=2026-01-15T00:00:00.000Z&to=2026-01-15T23:59:59.999Z"));
        // The suggestion is offered as a hint only. It is not entered in the field and does not
        // count towards the expected cash.
        QCOMPARE(sheet->openingFloatHint(), QStringLiteral("500"));
        QVERIFY(sheet->isSaveBarShown());
    }

    // With a float of 100 the till should hold 100 + 200.25 = 300.25. Counting 300 gives -0.25 and
    // so "short", 301 gives +0.75 and so "over"; the text shows the amount without a sign.
    void expectedCashAndVerdict_data()
    {
        QTest::addColumn<QString>("openingFloat");
        QTest::addColumn<QString>("counted");
        QTest::addColumn<double>("expected");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("short") << "100" << "300" << 300.25 << "short" << "Short by ৳0.25";
        QTest::newRow("exact") << "100" << "300.25" << 300.25 << "exact" << "The count matches";
        QTest::newRow("over") << "100" << "301" << 300.25 << "over" << "Over by ৳0.75";
        // The suggested 500 must not slip in for an empty field: 0 + 200.25 = 200.25, which the
        // count matches.
        QTest::newRow("empty float counts 0") << "" << "200.25" << 200.25 << "exact" << "The count matches";
        // An empty count is not a count of 0. There is no verdict and no saving, though the
        // expected cash is still shown.
        QTest::newRow("nothing counted") << "100" << "" << 300.25 << "" << "";
    }

    void expectedCashAndVerdict()
    {
        QFETCH(QString, openingFloat);
        QFETCH(QString, counted);
        QFETCH(double, expected);
        QFETCH(QString, kind);
        QFETCH(QString, verdict);
        auto sheet = loadedSheet(openDay(kExampleBreakdown));
        sheet->editOpeningFloat(openingFloat);
        sheet->editCounted(counted);
        QCOMPARE(sheet->expected(), expected);
        QCOMPARE(sheet->verdictKind(), kind);
        QCOMPARE(sheet->verdictText(), verdict);
        // In these rows only the count decides; an empty float does not hold back the save.
        QCOMPARE(sheet->canSave(), !counted.isEmpty());
    }

    // Four rows stand even when their amounts are 0, while cash on credit appears only when it is
    // not 0. The null breakdown gives the short list and the second answer the long one.
    void ledgerRows()
    {
        auto sheet = loadedSheet(openDay(QJsonValue()));
        QStringList keys;
        for (const QVariant &row : sheet->rows())
            keys.append(row.toMap().value("labelKey").toString());
        QCOMPARE(keys, (QStringList{"dayClose.cashSales", "dayClose.cashCollections", "dayClose.cashExpenses",
                                    "dayClose.cashPurchases"}));
        QVERIFY(sheet->rows().first().toMap().value("zero").toBool());
        sheet->editOpeningFloat("75");
        QCOMPARE(sheet->expected(), 75.0); // the breakdown alone is 0

        // Both loads ask for the same address, so without this the second sheet could be given the
        // first one's answer.
        ApiCacheManager::instance().clear(); // the same day asked again
        auto credit = loadedSheet(openDay(QJsonObject{{"cashOnCredit", 40}, {"cashExpenses", 10}}));
        const QVariantList rows = credit->rows();
        QCOMPARE(rows.size(), 5);
        // The extra row goes directly after cash sales, which moves expenses from index 2 to index
        // 3.
        QCOMPARE(rows[1].toMap().value("labelKey").toString(), QStringLiteral("dayClose.cashOnCredit"));
        QCOMPARE(rows[1].toMap().value("text").toString(), QStringLiteral("+ ৳40"));
        // Money going out is marked with the true minus sign U+2212, not with a hyphen.
        QCOMPARE(rows[3].toMap().value("text").toString(), QStringLiteral("\u2212 ৳10"));
    }

    // Both fields take digits and one point; a refused keystroke leaves the last accepted text.
    void fieldFilters_data()
    {
        // Each row is typed over an accepted "25", so a kept value of "25" means the new text was
        // refused as a whole. For "2.5.0" nothing is cut or repaired: the field goes back to "25".
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("digits") << "250" << "250" << true;
        QTest::newRow("one point") << "250.5" << "250.5" << true;
        // The trailing point has to stay, or nobody could type 250.5 one character at a time. It
        // already reads as a number, so saving is possible.
        QTest::newRow("trailing point") << "250." << "250." << true;
        // Accepted as the beginning of ".5", but not yet a number, so it cannot be saved.
        QTest::newRow("a lone point") << "." << "." << false;
        QTest::newRow("a letter") << "25a" << "25" << true;
        QTest::newRow("two points") << "2.5.0" << "25" << true;
        QTest::newRow("a sign") << "-25" << "25" << true;
        QTest::newRow("a blank") << "2 5" << "25" << true;
        // The limit is inclusive: 9999999 passes and the next whole number is refused.
        QTest::newRow("the most") << "9999999" << "9999999" << true;
        QTest::newRow("above the most") << "10000000" << "25" << true;
        QTest::newRow("cleared") << "" << "" << false;
    }

    void fieldFilters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, canSave);
        auto sheet = loadedSheet(openDay(kExampleBreakdown));
        // Sets the text that a refused edit has to fall back to. The edit methods return the text
        // the field should now show.
        QCOMPARE(sheet->editCounted("25"), QStringLiteral("25"));
        QCOMPARE(sheet->editCounted(typed), kept);
        QCOMPARE(sheet->countedText(), kept);
        QCOMPARE(sheet->canSave(), canSave);
        QCOMPARE(sheet->editOpeningFloat("10"), QStringLiteral("10"));
        // The float starts from "10", so where the count fell back to "25" the float falls back to
        // "10", and accepted text is the same for both. The row above the limit is checked for the
        // count only.
        if (typed != "10000000")
            QCOMPARE(sheet->editOpeningFloat(typed), kept == "25" ? QStringLiteral("10") : kept);
    }

    void savingOnce()
    {
        auto sheet = loadedSheet(openDay(kExampleBreakdown));
        // The 50 ms delay keeps the first save running while the second key arrives.
        backend().on("POST", "/day-close", FakeResponse::json(QJsonObject{{"expectedCash", 300.25}}).after(50));
        sheet->editOpeningFloat("100");
        sheet->editCounted("300");
        QSignalSpy finished(sheet.get(), &DayCloseSheetState::finished);
        QVERIFY(sheet->handleKey(press(Qt::Key_Enter)));
        QVERIFY(sheet->isSaving());
        QVERIFY(!sheet->canSave());
        // The key is still reported as handled, so it goes no further, but it must not send a
        // second close.
        QVERIFY(sheet->handleKey(press(Qt::Key_Return))); // ignored while the first runs
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(backend().count("POST", "/day-close"), 1);
        QCOMPARE(m_toasts, QStringList{"ok: Day closed"});
        QVERIFY(sheet->result().isCompleted());
    }

    // After a refusal the sheet stays open with the typed count and can be saved again, and the
    // toast carries the server's own message.
    void aFailedSaveKeepsTheInput()
    {
        auto sheet = loadedSheet(openDay(kExampleBreakdown));
        backend().on("POST", "/day-close", FakeResponse::error(409, "DAY_CLOSED", "This day is already closed"));
        sheet->editCounted("300");
        sheet->save();
        QTRY_VERIFY(!sheet->isSaving());
        QVERIFY(!sheet->isFinished());
        QCOMPARE(sheet->countedText(), QStringLiteral("300"));
        QVERIFY(sheet->canSave());
        QCOMPARE(m_toasts, QStringList{"error: This day is already closed"});
    }

    // handleKey() returns whether the sheet used the key. With a field focused even Escape is left
    // to the field; without focus, releases and unrelated keys are still passed over, and Escape
    // closes without saving.
    void keys()
    {
        auto sheet = loadedSheet(openDay(kExampleBreakdown));
        sheet->editCounted("300");
        m_fieldFocus = true; // the keys are the field's: Enter in the count does not save
        QVERIFY(!sheet->handleKey(press(Qt::Key_Enter)));
        QVERIFY(!sheet->handleKey(press(Qt::Key_Escape)));
        QVERIFY(!sheet->isSaving());
        m_fieldFocus = false;
        QVERIFY(!sheet->handleKey(QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier)));
        QVERIFY(!sheet->handleKey(press(Qt::Key_A)));
        QVERIFY(sheet->handleKey(press(Qt::Key_Escape)));
        QVERIFY(sheet->isFinished());
        QCOMPARE(backend().count("POST", "/day-close"), 0);
    }

    // A held key: its first press acts, the repeats do not, even after a refused save has ended
    // and the sheet could save again.
    void aHeldKeyCountsOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void aHeldKeyCountsOnce()
    {
        QFETCH(int, key);
        auto sheet = loadedSheet(openDay(kExampleBreakdown));
        backend().on("POST", "/day-close", FakeResponse::error(409, "DAY_CLOSED", "This day is already closed"));
        sheet->editCounted("300");
        QVERIFY(sheet->handleKey(press(key)));
        // isSaving() is already true when handleKey() returns, so this wait cannot pass before the
        // save has run.
        QTRY_VERIFY(!sheet->isSaving());
        QVERIFY(sheet->canSave());
        // The sheet could save again at this point, so only the repeat flag keeps a held Enter
        // from sending the close over and over. Unlike a second press during a save, a repeat is
        // reported as not handled.
        for (int i = 0; i < 4; ++i) {
            QVERIFY(!sheet->handleKey(press(key, true)));
            QVERIFY(!sheet->isSaving());
        }
        // The same holds for Escape: a repeat left over from an earlier press must not close the
        // sheet.
        QVERIFY(!sheet->handleKey(press(Qt::Key_Escape, true)));
        QVERIFY(!sheet->isFinished());
        // Gives a request sent by mistake time to reach the backend before the count is read.
        QTest::qWait(20);
        QCOMPARE(backend().count("POST", "/day-close"), 1);
        QCOMPARE(m_toasts, QStringList{"error: This day is already closed"});
        // Let go and pressed again: that is a new press.
        QVERIFY(sheet->handleKey(press(key)));
        QTRY_COMPARE(backend().count("POST", "/day-close"), 2);
    }

    // A day that is already closed shows the saved figures, 290 counted against 300 expected, and
    // offers no save bar. Text set on the state directly or an Enter must not lead to a second
    // close.
    void anExistingCloseTakesNoInput()
    {
        auto sheet = loadedSheet(QJsonObject{
            {"close", QJsonObject{{"expectedCash", 300}, {"countedCash", 290}, {"difference", -10}, {"userName", "Rina"}}},
            {"breakdown", kExampleBreakdown}});
        QVERIFY(sheet->isAlreadyClosed());
        QVERIFY(!sheet->isSaveBarShown());
        QVERIFY(sheet->isSavedShort());
        QCOMPARE(sheet->savedUserName(), QStringLiteral("Rina"));
        // The saved difference is signed with a plain hyphen, unlike the ledger rows.
        QCOMPARE(sheet->savedDifferenceText(), QStringLiteral("-৳10"));
        sheet->editCounted("290");
        QVERIFY(!sheet->canSave());
        sheet->handleKey(press(Qt::Key_Enter));
        QCOMPARE(backend().count("POST", "/day-close"), 0);
    }

    // When the load fails there are no figures to count against, so the save bar stays hidden and
    // saving is blocked.
    void aLoadFailureShowsItsText()
    {
        backend().on("GET", "/day-close", FakeResponse::json(500, QJsonObject{{"error", "Server down"}}));
        auto sheet = openSheet();
        QTRY_VERIFY(!sheet->isLoading());
        QVERIFY(!sheet->loadError().isEmpty());
        QVERIFY(!sheet->isSaveBarShown());
        QVERIFY(!sheet->canSave());
    }


    // ---- the summary

    void whoAndWhen_data()
    {
        // The summary is due for an owner or admin, when switched on, from 21:00 shop time, once a
        // day for each store, and only if the day had a sale or revenue. A timer is armed only
        // when closing time is still ahead; the other refusals arm none.
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("seenToday");
        QTest::addColumn<double>("revenue");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<qint64>("timerMs"); // 0: none armed
        QTest::newRow("owner at 21:00 sharp") << "OWNER" << true << shopClock(21, 0) << false << 900.0 << 3 << true << qint64(0);
        QTest::newRow("admin after closing") << "ADMIN" << true << shopClock(22, 15) << false << 900.0 << 3 << true << qint64(0);
        // The wait is counted in whole minutes plus one second: from 20:59 to 21:00 is 1 minute,
        // so 60,000 + 1,000 = 61,000 ms. The 30 seconds already gone are not taken off, and the
        // timer fires at 21:00:31, late but never before closing.
        QTest::newRow("20:59:30 arms 1 min + 1 s") << "OWNER" << true << shopClock(20, 59, 30) << false << 900.0 << 3 << false
                                                   << qint64(61'000);
        // At 00:30 the next closing is 20 h 30 min away: 1,230 minutes are 73,800,000 ms, plus
        // 1,000. The day that ended at midnight is not shown afterwards.
        QTest::newRow("after midnight: 21:00 of the new day")
            << "OWNER" << true << shopClock(0, 30, 0, 16) << false << 900.0 << 3 << false << qint64((20 * 60 + 30) * 60'000 + 1000);
        QTest::newRow("already seen today") << "OWNER" << true << shopClock(21, 30) << true << 900.0 << 3 << false << qint64(0);
        QTest::newRow("cashier") << "CASHIER" << true << shopClock(21, 30) << false << 900.0 << 3 << false << qint64(0);
        QTest::newRow("stock manager") << "STOCK_MANAGER" << true << shopClock(21, 30) << false << 900.0 << 3 << false << qint64(0);
        QTest::newRow("switched off") << "OWNER" << false << shopClock(21, 30) << false << 900.0 << 3 << false << qint64(0);
        QTest::newRow("no sale, no revenue") << "OWNER" << true << shopClock(21, 30) << false << 0.0 << 0 << false << qint64(0);
        // One non-zero figure is enough, as this row and the next show; the day counts as empty
        // only when both are 0.
        QTest::newRow("revenue without a count") << "OWNER" << true << shopClock(21, 30) << false << 50.0 << 0 << true << qint64(0);
        QTest::newRow("a count without revenue") << "OWNER" << true << shopClock(21, 30) << false << 0.0 << 2 << true << qint64(0);
    }

    void whoAndWhen()
    {
        QFETCH(QString, role);
        QFETCH(bool, enabled);
        QFETCH(QDateTime, now);
        QFETCH(bool, seenToday);
        QFETCH(double, revenue);
        QFETCH(int, count);
        QFETCH(bool, shown);
        QFETCH(qint64, timerMs);
        // The clock is set first, because the seen date below and the watcher's decision are both
        // taken from it.
        m_clock->set(now);
        signIn(role);
        m_summaryPrefs->setEnabled(enabled);
        if (seenToday)
            m_summaryPrefs->markSeen(shopDateKey(localNow("Asia/Dhaka")), "st-demo-main");
        daySales(revenue, count);
        auto w = startedWatch();
        QCOMPARE(m_shown.size(), shown ? 1 : 0);
        QVERIFY(!w->isBusy());
        QCOMPARE(m_timers->activeIntervals(),
                 timerMs ? QList<std::chrono::milliseconds>{std::chrono::milliseconds(timerMs)}
                         : QList<std::chrono::milliseconds>{});
        // A day is marked seen only when its sheet was shown. Rows that start out as seen are left
        // out of the second branch, since their mark was made by the test.
        const std::optional<QString> seen = m_summaryPrefs->seenDate("st-demo-main");
        if (shown)
            QCOMPARE(seen, std::optional<QString>(shopDateKey(localNow("Asia/Dhaka"))));
        else if (!seenToday)
            QVERIFY(!seen); // nothing marked: the next trigger checks again
    }

    void theFigures()
    {
        signIn("OWNER");
        // QJsonValue() is a JSON null, so the profit expected below is the 90 from "totalProfit".
        daySales(900, 3, QJsonValue()); // no net profit: the total profit
        auto w = startedWatch();
        QCOMPARE(m_shown.size(), 1);
        const DaySummaryData data = m_shown[0];
        QCOMPARE(data.shopName, QStringLiteral("Corner Mart - Main"));
        QCOMPARE(data.salesTotal, 900.0);
        QCOMPARE(data.saleCount, 3);
        QCOMPARE(data.profit, 90.0);
        QCOMPARE(data.customerDues, 1480.0);
        QCOMPARE(data.country, std::optional<QString>("BD"));
        // The bounds are shop wall-clock times written with a "Z"; they are not converted to UTC,
        // which would begin the day at 18:00 on the 14th.
        const QString query = m_server.lastQuery("GET", "/reports/summary");
        QVERIFY2(query.contains("from=2026-01-15T00:00:00.000Z") && query.contains("to=2026-01-15T23:59:59.999Z"),
                 qPrintable(query));
    }

    // Dues are an extra: if their request fails, the summary is still shown, with 0 in their
    // place.
    void failedStatsGiveNoDues()
    {
        signIn("OWNER");
        daySales(900, 3);
        backend().on("GET", "/customers/stats", FakeResponse::json(500, QJsonObject{{"error", "down"}}));
        auto w = startedWatch();
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown[0].customerDues, 0.0);
    }

    // A failed report must not use up the day. Nothing is marked and no timer is armed, so it is
    // the next resume that tries again and finds the new answer.
    void aFailedSummaryMarksNothing()
    {
        signIn("OWNER");
        backend().on("GET", "/reports/summary", FakeResponse::json(500, QJsonObject{{"error", "down"}}));
        auto w = startedWatch();
        QVERIFY(m_shown.isEmpty());
        QVERIFY(!w->isBusy());
        QVERIFY(!m_summaryPrefs->seenDate("st-demo-main"));
        QCOMPARE(m_timers->activeCount(), 0);
        daySales(900, 3);
        QSignalSpy checked(w.get(), &DaySummaryWatch::checked);
        m_lifecycle->resume();
        QTRY_COMPARE(checked.count(), 1);
        QCOMPARE(m_shown.size(), 1);
    }

    void theTimerAndResume()
    {
        m_clock->set(shopClock(20, 59, 30));
        signIn("OWNER");
        daySales(900, 3);
        auto w = startedWatch();
        QVERIFY(w->isTimerArmed());
        QSignalSpy checked(w.get(), &DaySummaryWatch::checked);
        // Clock and timers are separate fakes and do not move each other. The clock is put at the
        // moment the timer is due, so that the check started by advance() finds 21:00 already
        // past.
        m_clock->set(shopClock(21, 0, 31));
        m_timers->advance(60s);
        QCOMPARE(checked.count(), 0); // 21:00:30: not yet
        m_timers->advance(1s);
        QTRY_COMPARE(checked.count(), 1);
        QCOMPARE(m_shown.size(), 1);
        // Seen: coming back to the front shows nothing more.
        m_lifecycle->resume();
        QTRY_COMPARE(checked.count(), 2);
        QCOMPARE(m_shown.size(), 1);
        // A day already seen needs no further check, so no new timer is left running.
        QCOMPARE(m_timers->activeCount(), 0);
    }

    void oneCheckAtATime()
    {
        signIn("OWNER");
        daySales(900, 3);
        m_sheetGate = Completer<bool>();
        // watch() is used instead of startedWatch(), because the first check cannot finish while
        // the gate holds the sheet open.
        auto w = watch();
        w->start();
        QTRY_COMPARE(m_shown.size(), 1);
        QVERIFY(w->isBusy());
        m_lifecycle->resume(); // refused while the sheet is open
        m_lifecycle->resume();
        QCoreApplication::processEvents();
        QCOMPARE(m_shown.size(), 1);
        QSignalSpy checked(w.get(), &DaySummaryWatch::checked);
        m_sheetGate->complete(true);
        // Exactly one: the two resumes were dropped, not queued to run after the sheet closed. The
        // single report request below confirms it.
        QTRY_COMPARE(checked.count(), 1);
        QVERIFY(!w->isBusy());
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(backend().count("GET", "/reports/summary"), 1);
    }

    // Each store has its own seen day; a switch while the sheet is open is checked once it closes,
    // and the first store is the one marked seen.
    void storeSwitches()
    {
        signIn("OWNER");
        daySales(900, 3);
        m_sheetGate = Completer<bool>();
        auto w = watch();
        w->start();
        QTRY_COMPARE(m_shown.size(), 1);
        // Switched while the first sheet is still open. The running check must keep the store it
        // began with when it marks the day.
        awaitTask(m_auth->setActiveStore("st-second"));
        Completer<bool> first = *m_sheetGate;
        // The gate is removed before the first sheet is released, so that the second store's sheet
        // finds none and closes at once.
        m_sheetGate.reset();
        first.complete(true);
        QTRY_COMPARE(m_shown.size(), 2);
        QCOMPARE(m_shown[1].shopName, QStringLiteral("Corner Mart - Station"));
        const QString today = shopDateKey(localNow("Asia/Dhaka"));
        // The sheet is recorded when it opens, which can be before its day is marked, so the mark
        // is waited for.
        QTRY_COMPARE(m_summaryPrefs->seenDate("st-second"), std::optional<QString>(today));
        QCOMPARE(m_summaryPrefs->seenDate("st-demo-main"), std::optional<QString>(today));
        // Back to the first store: already seen there.
        awaitTask(m_auth->setActiveStore("st-demo-main"));
        QSignalSpy checked(w.get(), &DaySummaryWatch::checked);
        QTRY_COMPARE(checked.count(), 1);
        QCOMPARE(m_shown.size(), 2);
    }

    void aStoppedWatcherShowsNothing()
    {
        signIn("OWNER");
        daySales(900, 3);
        // Replaces the immediate answer with one that takes 100 ms, so stop() comes well before
        // any figures do.
        backend().on("GET", "/reports/summary", FakeResponse::json(QJsonObject{{"totalRevenue", 900}, {"saleCount", 3}}).after(100));
        auto w = watch();
        QSignalSpy checked(w.get(), &DaySummaryWatch::checked);
        w->start();
        w->stop();
        // The check still reports its end after stop(); what must not follow is a sheet or a seen
        // mark.
        QTRY_COMPARE(checked.count(), 1);
        QVERIFY(m_shown.isEmpty());
        QVERIFY(!m_summaryPrefs->seenDate("st-demo-main"));
    }

    // A profit of exactly 0 is not a loss, and the note appears only when some sales have no known
    // profit.
    void theSummarySheet_data()
    {
        QTest::addColumn<double>("profit");
        QTest::addColumn<double>("unknown");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("note");
        QTest::newRow("profit") << 120.0 << 0.0 << false << "";
        QTest::newRow("no profit") << 0.0 << 0.0 << false << "";
        QTest::newRow("a loss, part unknown") << -40.0 << 250.0 << true << "Profit unknown on ৳250 of sales";
    }

    void theSummarySheet()
    {
        QFETCH(double, profit);
        QFETCH(double, unknown);
        QFETCH(bool, negative);
        QFETCH(QString, note);
        DaySummaryData data{"Corner Mart", localNow("Asia/Dhaka"), 900, 3, profit, unknown, 1480, QStringLiteral("BD")};
        QList<QPair<QVariant, QString>> chats;
        QStringList went;
        int dayCloses = 0;
        // Each action finishes its sheet, so every case needs a fresh one. The hooks write to the
        // locals above by reference; those are declared first and so outlive the sheets.
        auto make = [&] {
            DaySummarySheetState::Hooks hooks;
            hooks.openChat = [&](std::optional<QString> country, QString text) {
                chats.append({country ? QVariant(*country) : QVariant(), text});
            };
            hooks.openDayClose = [&] { ++dayCloses; };
            hooks.goWithReturn = [&](const QString &target) { went.append(target); };
            return std::make_unique<DaySummarySheetState>(data, "en", hooks);
        };
        auto sheet = make();
        QCOMPARE(sheet->isProfitNegative(), negative);
        QCOMPARE(sheet->unknownProfitNote(), note);
        QCOMPARE(sheet->salesLabel(), QStringLiteral("3 SALES TODAY"));
        QCOMPARE(sheet->dateLine(), QStringLiteral("15 Jan 2026"));
        sheet->sendToChat();
        QVERIFY(sheet->isFinished());
        QCOMPARE(chats.size(), 1);
        QCOMPARE(chats[0].first, QVariant("BD"));
        // The expected text comes from the shared message builder, so this checks which figures
        // are passed and in which places, not the wording.
        QCOMPARE(chats[0].second, daySummaryMessage("Corner Mart", "15 Jan 2026", "en", 3, 900, profit, unknown, 1480));

        auto counting = make();
        QSignalSpy finished(counting.get(), &DaySummarySheetState::finished);
        counting->countCash();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(dayCloses, 1);
        counting->countCash(); // closed: nothing more
        QCOMPARE(dayCloses, 1);

        auto report = make();
        report->viewReport();
        QCOMPARE(went, QStringList{"/reports?period=today"});
        QVERIFY(report->result().isCompleted());
    }

    // The sheet in a window: a dialog from 640 wide, the ledger and the verdict drawn from the state.
    void theSheetView()
    {
        backend().on("GET", "/day-close", FakeResponse::json(openDay(kExampleBreakdown)));
        QStringList errors;
        // The pill is only a host: it provides a window and a root item for the dialog to open
        // over.
        auto view = loadModuleView("features/pos/widgets/QtyDraftPill.qml", &errors);
        QVERIFY2(view, qPrintable(errors.join('\n')));
        // 640 is the narrowest width at which the sheet opens as a dialog, so this tests the edge
        // itself.
        view->resize(640, 800);
        view->show();
        // The sheet's state on the test's client (the app's shared client is not connected here).
        DayCloseSheetState *state = openSheet().release();
        // QPointer turns null when the popup is destroyed, which the last check of this test
        // relies on.
        QPointer<QObject> popup = openDialogView(view->rootObject(), "features/pos/widgets/DayCloseSheet.qml", state, "test");
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QVERIFY(popup->property("asDialog").toBool());
        QCOMPARE(popup->property("width").toDouble(), 400.0);
        QTRY_VERIFY(!state->isLoading());
        QTRY_VERIFY(findInWindow(*view, "ledger_dayClose.cashSales"));
        // Cash on credit is 0 in the example, so its row is not created at all. The verdict item,
        // by contrast, exists from the start and is only hidden.
        QVERIFY(!findInWindow(*view, "ledger_dayClose.cashOnCredit"));
        QVERIFY(!findInWindow(*view, "verdict")->isVisible());
        state->editOpeningFloat("100");
        state->editCounted("300");
        QCOMPARE(state->verdictKind(), QStringLiteral("short"));
        QTRY_VERIFY(findInWindow(*view, "verdict")->isVisible());
        QCOMPARE(findInWindow(*view, "verdictText")->property("text").toString(), QStringLiteral("Short by ৳0.25"));
        QCOMPARE(findInWindow(*view, "expectedCash")->property("text").toString(), QStringLiteral("৳300.25"));
        QVERIFY(findInWindow(*view, "dayCloseSave")->property("enabled").toBool());
        // Takes a picture only when the variable names a folder; an ordinary run skips both the
        // wait and the file.
        if (const QString dir = qEnvironmentVariable("TILLORA_SHOTS"); !dir.isEmpty()) {
            QTest::qWait(400);
            view->grabWindow().save(QDir(dir).filePath(QStringLiteral("day-close-sheet.png")));
        }
        // Closing the state must also destroy the popup, not just hide it. The state is not
        // touched after this call.
        state->close();
        QTRY_VERIFY(!popup);
    }
};

// QTEST_MAIN supplies main() with the application object. The .moc include has to follow because
// the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestDayCloseSheet)
#include "test_day_close_sheet.moc"
