// One purchase's page and its edit dialog, against the fake back-end: what each role may do,
// the figures and texts as tables, the undo window by the shop's clock, a slow refresh that
// must not undo an edit, delete and undo with their refusals, the edit dialog's date rules and
// body, and the page as an owner and a cashier see it at both widths.
#include "api_fixture.h"
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "list_screen_rig.h"
#include "view_rig.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "core/theme/app_fonts.h"
#include "core/utils/money.h"
#include "core/utils/shop_time.h"
#include "platform/detached_task.h"
#include "core/widgets/app_toast.h"
#include "features/purchases/screens/purchase_detail_state.h"
#include "features/purchases/widgets/purchase_detail_dialogs.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// The same id as in detailJson() and in the setPurchaseId() calls. The fake back-end answers by
// exact path, so the three have to change together.
const QString kPath = QStringLiteral("/stock-purchases/pur-9");

// The total is taken as given, not worked out from quantity and unit cost, so a row that needs an
// odd figure can set it freely. The product id follows from the line id: "i1" gives "p-i1".
QJsonObject itemJson(const QString &id, const QString &name, double quantity, double unitCost, double total, double paid)
{
    return QJsonObject{{"id", id},          {"purchaseId", "pur-9"},  {"productId", "p-" + id},
                       {"productName", name}, {"quantity", quantity}, {"unitCost", unitCost},
                       {"total", total},      {"paidAmount", paid}};
}

// One time fills both paidAt and createdAt, so a test that moves a payment to another day moves
// both. Without allocations the payment counts for the purchase but names no line.
QJsonObject payment(const QString &id, double amount, const QString &createdAt, QJsonArray allocations = {})
{
    return QJsonObject{{"id", id},
                       {"purchaseId", "pur-9"},
                       {"userName", "Rina"},
                       {"amount", amount},
                       {"paymentMethod", "BKASH"},
                       {"notes", "First part"},
                       {"paidAt", createdAt},
                       {"createdAt", createdAt},
                       {"allocations", allocations}};
}

// A purchase of two lines, 1000 in all, 400 paid.
QJsonObject detailJson(QJsonObject changes = {})
{
    // The figures agree with each other: the lines make 600 + 400 = 1000, and the 400 paid lies
    // wholly on line i1, which is also what the payment's allocation says. A test that changes one
    // figure leaves the others as they are here.
    QJsonObject json{{"id", "pur-9"},
                     {"storeId", "st-demo-main"},
                     {"userId", "u-1"},
                     {"userName", "Demo Owner"},
                     {"vendorName", "Rahman Wholesale"},
                     {"supplierId", "sup-rahman"},
                     {"invoiceNumber", "RW-1"},
                     {"purchaseDate", "2026-01-10T09:30:00.000Z"},
                     {"totalAmount", 1000},
                     {"paymentMethod", "CASH"},
                     {"paymentStatus", "PARTIAL"},
                     {"paidAmount", 400},
                     {"notes", "Deliver to the back door"},
                     {"createdAt", "2026-01-10T09:30:00.000Z"},
                     {"updatedAt", "2026-01-10T09:30:00.000Z"},
                     {"items", QJsonArray{itemJson("i1", "Tea", 10, 60, 600, 400), itemJson("i2", "Oil", 4, 100, 400, 0)}},
                     {"payments", QJsonArray{payment("pay-1", 400, "2026-01-15T11:00:00.000Z",
                                                     QJsonArray{QJsonObject{{"id", "a1"},
                                                                            {"paymentId", "pay-1"},
                                                                            {"purchaseItemId", "i1"},
                                                                            {"productName", "Tea"},
                                                                            {"amount", 400}}})}}};
    // Changes replace whole top-level values: passing "items" drops both lines above rather than
    // merging with them. A QJsonValue() writes a JSON null and keeps the key, which is how tests
    // describe a missing vendor or supplier.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

} // namespace

// The data tables carry these two types in their columns, and addColumn and QFETCH find them
// through Qt's metatype system. The macro has to stand at global scope, outside the unnamed
// namespace, before the first use.
Q_DECLARE_METATYPE(std::optional<tillora::Role>)
Q_DECLARE_METATYPE(tillora::testing::FakeResponse)

class TestPurchaseDetail : public ScreenTest {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    DemoShopServer m_shop;
    // Declared before m_auth, which is built on them: members are destroyed in reverse order, so
    // the provider goes before its stores.
    std::unique_ptr<MemorySecureStore> m_secrets;
    std::unique_ptr<Preferences> m_authPrefs;
    std::unique_ptr<AuthProvider> m_auth;
    // Stands in for the router: `current` is the address the page believes it is at, the source of
    // returnTo, and `visited` collects each navigation. It outlives every state wired to it, and
    // init() puts both back.
    RecordingNavigator m_navigator{QStringLiteral("/purchases/pur-9")};
    QList<ConfirmationDialogState::Options> m_asked;
    // What the confirmation double in wire() answers; with false the confirmed action is not run.
    bool m_confirmAnswer = true;

    // on() sets the standing answer for a route and replaces the earlier one, while enqueue()
    // gives a single answer that is used up first. The tests for slow and failing requests rest on
    // that order.
    FakeBackend &backend() const { return m_shop.backend(); }

    // Replaces the shared provider with a new one for the given role. The role decides what the
    // app believes, the demo role which token the server sees, and the two may differ: rights()
    // keeps the owner's token throughout, so the purchase loads for every role and only the app's
    // own checks vary.
    void signIn(std::optional<Role> role, const QString &demoRole)
    {
        // The shared pointer is cleared before the provider is destroyed, so nothing can reach a
        // deleted one through it. The provider in turn goes before the stores it was built on are
        // replaced.
        AuthProvider::setShared(nullptr);
        m_auth.reset();
        // A new device: no session stored from an earlier sign-in.
        m_secrets = std::make_unique<MemorySecureStore>();
        m_authPrefs = std::make_unique<Preferences>();
        m_auth = std::make_unique<AuthProvider>(*m_secrets, *m_authPrefs, Clock::shared(), ApiClient::client());
        // Loading the stored session is asynchronous, and setAuth() should not run into it. A
        // failed check returns from this helper only, with the shared provider still null; the
        // test that called it goes on.
        QVERIFY(QTest::qWaitFor([this] { return m_auth->isLoaded(); }, 5000));
        if (role) {
            UserInfo user;
            user.id = "u-demo-" + demoRole.toLower();
            user.name = "Demo";
            // The list and the single role are set alike, so a check gives the same answer
            // whichever of them it reads.
            user.roles = {*role};
            user.role = *role;
            user.organizationCountry = QStringLiteral("BD");
            awaitTask(m_auth->setAuth(DemoShop::tokenFor(demoRole), user, {}));
        }
        // Set also when nobody is signed in: the requests still carry a token, so a missing button
        // in that row comes from the missing role and not from a refused load.
        ApiClient::setSessionToken(DemoShop::tokenFor(demoRole));
        // Published last, when the role is already in place, so a page made afterwards starts with
        // its final rights.
        AuthProvider::setShared(m_auth.get());
    }
    // A state over the scripted purchase, loaded, with the doubles of the router and dialog.
    std::unique_ptr<PurchaseDetailState> loaded(QJsonObject changes = {})
    {
        // Standing answers, so a test that wants another reply for a later request scripts it
        // after calling this.
        backend().on("GET", kPath, FakeResponse::json(detailJson(changes)));
        backend().on("GET", "/stock-purchases/vendors", FakeResponse::json(QJsonArray{"Rahman Wholesale"}));
        auto state = std::make_unique<PurchaseDetailState>();
        // Wired before the id is set, because setting the id starts the load.
        wire(*state);
        state->setPurchaseId("pur-9");
        // Null means only that the load did not end in time. A load that ended in an error still
        // gives a state, one without detail, so tests that need the purchase also check
        // hasDetail(). The vendor names are not waited for and may still be on their way.
        if (!QTest::qWaitFor([&] { return !state->loading(); }, 5000))
            return nullptr;
        return state;
    }
    void wire(PurchaseDetailState &state)
    {
        state.setNavigator(&m_navigator);
        // Plays the dialog without showing one: it records the question, then runs the action to
        // its end before answering true. Awaiting runConfirmDelete() or runConfirmUndo() therefore
        // also waits for the request and its toast. The options are taken by value, so onConfirm
        // lives in this coroutine's frame while its task runs.
        state.setConfirm([this](QObject *, ConfirmationDialogState::Options options) -> QCoro::Task<bool> {
            m_asked.append(options);
            // A refusal comes before onConfirm, so the question is recorded but no request is
            // sent.
            if (!m_confirmAnswer)
                co_return false;
            if (options.onConfirm) {
                QCoro::Task<void> action = options.onConfirm();
                co_await std::move(action);
            }
            co_return true;
        });
    }
    // Opens the real screen on the demo shop's own data, where loaded() uses a bare state and a
    // scripted purchase. False means that the page did not open or was still loading after five
    // seconds.
    bool load(int width, const QString &id)
    {
        if (!openPage("features/purchases/screens/PurchaseDetailScreen.qml", width, {{"purchaseId", id}}))
            return false;
        // The page makes its own state, so the router double can be handed over only once the page
        // is open.
        viewState()->setNavigator(&m_navigator);
        return QTest::qWaitFor([this] { return !viewState()->loading(); }, 5000);
    }
    PurchaseDetailState *viewState() const { return pageState<PurchaseDetailState>(); }

private slots:
    void initTestCase() { loadFontsAndEnglish(); }

    // Qt Test calls this before every data row as well as every plain test, on one and the same
    // test object, so the members that tests change have to be put back here. The clock comes
    // first, so that the provider made in signIn() starts with the fixed time.
    void init()
    {
        // 15 January 2026, 10:00 UTC: 16:00 in the shop (Asia/Dhaka).
        m_clock = std::make_unique<ManualClock>();
        QVERIFY(m_shop.start());
        m_secrets = std::make_unique<MemorySecureStore>();
        m_authPrefs = std::make_unique<Preferences>();
        signIn(Role::owner, "OWNER");
        catchToasts();
        m_navigator.visited.clear();
        m_navigator.current = QStringLiteral("/purchases/pur-9");
        m_asked.clear();
        m_confirmAnswer = true;
    }

    void cleanup()
    {
        // The view goes first, while the provider, the server and the clock its state works with
        // still exist. The shared pointer is cleared before its provider is deleted, and the clock
        // goes last.
        m_view.reset();
        AuthProvider::setShared(nullptr);
        m_auth.reset();
        m_shop.stop();
        m_clock.reset();
    }

    // ---- rights

    void rights_data()
    {
        QTest::addColumn<std::optional<Role>>("role");
        QTest::addColumn<bool>("operate");
        QTest::addColumn<bool>("manage");
        QTest::newRow("owner") << std::optional<Role>(Role::owner) << true << true;
        QTest::newRow("admin") << std::optional<Role>(Role::admin) << true << true;
        // The row that separates the two rights: a stock manager may record payments and open the
        // supplier, but neither delete nor undo.
        QTest::newRow("stock manager") << std::optional<Role>(Role::stockManager) << true << false;
        QTest::newRow("cashier") << std::optional<Role>(Role::cashier) << false << false;
        QTest::newRow("nobody signed in") << std::optional<Role>() << false << false;
    }
    // Operate: the supplier link and record payment; manage: undo (today's payment) and its hint.
    void rights()
    {
        QFETCH(std::optional<Role>, role);
        QFETCH(bool, operate);
        QFETCH(bool, manage);
        signIn(role, "OWNER");
        // One payment of the shop day, one of the day before.
        QJsonObject changes{{"payments", QJsonArray{payment("p-today", 100, "2026-01-15T09:00:00.000Z"),
                                                    payment("p-old", 300, "2026-01-14T09:00:00.000Z")}}};
        // The payments come back in the order given, so row 0 is today's and row 1 the old one.
        auto state = loaded(changes);
        QVERIFY(state && state->hasDetail());
        QCOMPARE(state->canOperate(), operate);
        QCOMPARE(state->canManage(), manage);
        QCOMPARE(state->titleIsLink(), operate);
        QCOMPARE(state->showRecordPayment(), operate);
        const QVariantList rows = state->payments();
        QCOMPARE(rows.at(0).toMap().value("canUndo").toBool(), manage);
        // False for every role: the right to manage does not reopen a past day.
        QCOMPARE(rows.at(1).toMap().value("canUndo").toBool(), false);
        // The old payment is what brings up the hint, and only for those who could have undone it
        // on its own day.
        QCOMPARE(state->showUndoHint(), manage);
        // The buttons are not the only way in: the actions check again.
        state->confirmDelete();
        state->confirmUndoPayment("p-today");
        // Both calls return at once, so a dialog that should not appear gets a moment to do so
        // before the count.
        QTest::qWait(50);
        // One question for the delete and one for the undo, or none at all. How the server answers
        // afterwards does not matter to this count.
        QCOMPARE(m_asked.size(), manage ? 2 : 0);
    }

    // Without a supplier id the title is plain text for everyone.
    void noSupplierNoLink()
    {
        // The owner is signed in by init(), so it is the null id alone that takes the link away;
        // canOperate() below confirms that.
        auto state = loaded({{"supplierId", QJsonValue()}});
        QVERIFY(state);
        QVERIFY(state->canOperate());
        QVERIFY(!state->titleIsLink());
        // Called directly, as a tap would: without an id it has to stay where it is.
        state->openSupplier();
        QVERIFY(m_navigator.visited.isEmpty());
    }

    // ---- texts and figures

    void header_data()
    {
        QTest::addColumn<QJsonObject>("changes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // Built with the app's own formatter, so the rows check how the subtitle is put together
        // and not how a date is written.
        const QString date = formatShopDate("2026-01-10T09:30:00.000Z", "en");
        QTest::newRow("vendor and invoice") << QJsonObject() << "Rahman Wholesale" << date + " · #RW-1";
        QTest::newRow("no vendor, no invoice") << QJsonObject{{"vendorName", QJsonValue()}, {"invoiceNumber", QJsonValue()}}
                                               << "No supplier" << date;
        // An empty string counts as missing, the same as null: the title falls back, and the
        // subtitle loses its separator along with the number.
        QTest::newRow("empty vendor and invoice") << QJsonObject{{"vendorName", ""}, {"invoiceNumber", ""}}
                                                  << "No supplier" << date;
        QTest::newRow("markup stays text") << QJsonObject{{"vendorName", "<b>Bold</b>"}} << "<b>Bold</b>"
                                           << date + " · #RW-1";
    }
    void header()
    {
        QFETCH(QJsonObject, changes);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        auto state = loaded(changes);
        QVERIFY(state);
        QCOMPARE(state->title(), title);
        QCOMPARE(state->subtitle(), subtitle);
    }

    void dueCard_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<bool>("payButton");
        QTest::newRow("owing 600") << 400.0 << "owing" << true;
        // The smallest debt that still counts: 1000 - 999.99 leaves 0.01, so the card stays in its
        // owing tone and the button stays.
        QTest::newRow("owing one cent") << 999.99 << "owing" << true;
        QTest::newRow("settled") << 1000.0 << "muted" << false;
        // 1000 - 1050 gives -50. The amount is shown with its sign, but nothing can be paid, so
        // the button goes.
        QTest::newRow("overpaid: negative, grey") << 1050.0 << "muted" << false;
    }
    void dueCard()
    {
        QFETCH(double, paid);
        QFETCH(QString, tone);
        QFETCH(bool, payButton);
        // Only the purchase's own paid amount changes while the lines still add up to 400, so the
        // cards must take their figures from the purchase.
        auto state = loaded({{"paidAmount", paid}});
        QVERIFY(state);
        const QVariantMap due = state->moneyCards().at(2).toMap();
        QCOMPARE(due.value("tone").toString(), tone);
        // Rounded first, because 1000 - 999.99 in binary floating point is not exactly 0.01.
        QCOMPARE(due.value("value").toString(), formatTotal(toTwoDecimals(1000 - paid), "en"));
        QCOMPARE(state->showRecordPayment(), payButton);
        QCOMPARE(state->moneyCards().at(1).toMap().value("tone").toString(), QStringLiteral("paid"));
    }

    // Paid bars, due lines and the note for money paid against the total only.
    void lines_data()
    {
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("dueLine");
        // Money counts as unallocated when the purchase's paid amount, 400 in every row, is more
        // than its lines received. With 400 on the line nothing is left over; with 0 on the line
        // the whole 400 is, and the note appears.
        QTest::addColumn<bool>("unallocated");
        QTest::newRow("part paid") << QJsonArray{itemJson("i1", "Tea", 10, 100, 1000, 400)} << 0.4 << false
                                   << QString("Due " + formatMoney(600, "en")) << false;
        // A total of 0 must not be divided by: the bar is empty, yet the line is settled because
        // nothing is due.
        QTest::newRow("total 0: empty bar") << QJsonArray{itemJson("i1", "Tea", 0, 0, 0, 0)} << 0.0 << true
                                            << "Fully paid" << true;
        // 1200 / 1000 would be 1.2; the bar stops at 1.
        QTest::newRow("paid beyond its total: full bar")
            << QJsonArray{itemJson("i1", "Tea", 10, 100, 1000, 1200)} << 1.0 << true << "Fully paid" << false;
        // 1000 - 999.995 leaves 0.005, too little to count as due, although the bar keeps its
        // exact 0.999995.
        QTest::newRow("owing half a cent: settled") << QJsonArray{itemJson("i1", "Tea", 1, 1000, 1000, 999.995)} << 0.999995
                                                    << true << "Fully paid" << false;
    }
    void lines()
    {
        QFETCH(QJsonArray, items);
        QFETCH(double, fraction);
        QFETCH(bool, settled);
        QFETCH(QString, dueLine);
        QFETCH(bool, unallocated);
        auto state = loaded({{"items", items}});
        QVERIFY(state);
        const QVariantMap row = state->items().at(0).toMap();
        // An absolute tolerance, because the fraction comes from a division and one row expects 0,
        // where a relative comparison is of no use.
        QVERIFY(qAbs(row.value("fraction").toDouble() - fraction) < 1e-9);
        QCOMPARE(row.value("settled").toBool(), settled);
        QCOMPARE(row.value("dueLine").toString(), dueLine);
        QCOMPARE(!state->unallocatedText().isEmpty(), unallocated);
        QCOMPARE(state->itemsLabel(), QStringLiteral("ITEMS (1)"));
    }

    // The payment row: amount, upper-cased meta with the user's name as written, chips, notes.
    void paymentRow()
    {
        auto state = loaded();
        QVERIFY(state);
        const QVariantMap row = state->payments().at(0).toMap();
        QCOMPARE(row.value("amount").toString(), "+ " + formatMoney(400, "en"));
        // Only the date is upper-cased; "by Rina" keeps its letters. The footer below differs:
        // there the whole text is upper-cased, the user's name included.
        QCOMPARE(row.value("meta").toStringList(),
                 (QStringList{formatShopDate("2026-01-15T11:00:00.000Z", "en").toUpper(), "BKASH", "by Rina"}));
        QCOMPARE(row.value("chips").toStringList(), QStringList{"Tea · " + formatMoney(400, "en")});
        QCOMPARE(row.value("notes").toString(), QStringLiteral("\"First part\""));
        QCOMPARE(row.value("undoLabel").toString(), "Undo payment " + formatMoney(400, "en"));
        QCOMPARE(state->paymentsLabel(), QStringLiteral("PAYMENT HISTORY (1)"));
        QCOMPARE(state->notesText(), QStringLiteral("\"Deliver to the back door\""));
        QCOMPARE(state->footerText(), ("by Demo Owner · " + formatShopDate("2026-01-10T09:30:00.000Z", "en")).toUpper());
    }

    // An empty or unreadable time can never be undone and counts as outside the window.
    void undoWindow_data()
    {
        QTest::addColumn<QString>("createdAt");
        QTest::addColumn<bool>("canUndo");
        // The shop's clock reads 16:00 on the 15th.
        QTest::newRow("earlier the same shop day") << "2026-01-15T00:10:00.000Z" << true;
        // The date counts as written, without a shift to the shop's zone: 23:59Z on the 14th would
        // be 05:59 on the 15th in Dhaka, yet it belongs to the 14th here.
        QTest::newRow("the day before") << "2026-01-14T23:59:00.000Z" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unreadable") << "yesterday" << false;
    }
    void undoWindow()
    {
        QFETCH(QString, createdAt);
        QFETCH(bool, canUndo);
        auto state = loaded({{"payments", QJsonArray{payment("p", 100, createdAt)}}});
        QVERIFY(state);
        QCOMPARE(state->payments().at(0).toMap().value("canUndo").toBool(), canUndo);
        // With a single payment and the owner signed in, the hint is exactly the opposite of the
        // undo button.
        QCOMPARE(state->showUndoHint(), !canUndo);
        // The next shop day closes the window at the next redraw.
        m_clock->advance(24 * 3600 * 1000);
        // The clock now stands at 16:00 on the 16th and nothing was reloaded, so the rows have to
        // work out the window each time they are asked.
        QVERIFY(!state->payments().at(0).toMap().value("canUndo").toBool());
        QVERIFY(state->showUndoHint());
    }

    // ---- loads

    void failures_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("not found: the server's text") << FakeResponse::error(404, "NOT_FOUND", "Purchase not found")
                                                      << "Purchase not found";
        QTest::newRow("no text: the fallback") << FakeResponse::json(400, QJsonObject()) << "Something went wrong";
        // A 502 has a text of its own and does not fall back to the general one, as the 400 above
        // does.
        QTest::newRow("server down") << FakeResponse::json(502, QJsonObject()) << text("errors.serverUnreachable");
        // The status is fine, but the id is a number and the body lacks the purchase, so it cannot
        // be read. The reader sees the same text as for a server that is down.
        QTest::newRow("malformed answer") << FakeResponse::json(QJsonObject{{"id", 7}})
                                          << text("errors.serverUnreachable");
    }
    // A failed load, also a quiet one after a good one, turns the page into its error state;
    // the retry loads in full.
    void failures()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, shown);
        // A good load comes first, so the failure has a shown purchase to replace.
        auto state = loaded();
        QVERIFY(state && state->hasDetail());
        backend().on("GET", kPath, answer);
        ReportedErrors reported;
        awaitTask(refreshFromServer(*state));
        QVERIFY(!state->hasDetail());
        QCOMPARE(state->error().value_or(QString()), shown);
        QCOMPARE(reported.count(), 1);
        // The good answer has to be in place before the retry asks for it.
        backend().on("GET", kPath, FakeResponse::json(detailJson()));
        // Past the cache: a bad answer still stored there is not shown again.
        state->retry();
        // The loader must be seen first: a retry is a full load, unlike the quiet refresh above.
        QTRY_VERIFY(state->loading());
        QTRY_VERIFY(!state->loading() && state->hasDetail());
        QVERIFY(!state->error());
    }

    // The vendor names load beside the purchase; their failure is only reported.
    void vendorNamesFailQuietly()
    {
        // Scripted by hand, since loaded() would set a working answer for the vendor names.
        backend().on("GET", "/stock-purchases/vendors", FakeResponse::error(500, "X", "down"));
        backend().on("GET", kPath, FakeResponse::json(detailJson()));
        ReportedErrors reported;
        PurchaseDetailState state;
        wire(state);
        state.setPurchaseId("pur-9");
        QTRY_VERIFY(!state.loading() && state.hasDetail());
        // The two requests end in either order, so the report may come after the purchase is
        // already shown.
        QTRY_COMPARE(reported.count(), 1);
        QVERIFY(state.vendorNames().isEmpty());
        QVERIFY(!state.error());
    }

    // A slow refresh started before an edit lands after the reload that follows the edit: the
    // page keeps the edited purchase.
    void slowRefreshDoesNotUndoAnEdit()
    {
        auto state = loaded();
        QVERIFY(state);
        // Used up by the next request only, and held for 800 ms.
        backend().enqueue("GET", kPath, FakeResponse::json(detailJson()).after(800));
        runDetached(refreshFromServer(*state), "test");
        // One request from loaded() and one from the refresh. Waiting for the second makes sure
        // the held answer belongs to the refresh; otherwise the reload after the edit could take
        // it.
        QTRY_COMPARE(backend().count("GET", kPath), 2);
        backend().on("GET", kPath, FakeResponse::json(detailJson({{"invoiceNumber", "RW-2"}})));
        // Stands in for the edit dialog and answers that the purchase was saved, which is what
        // starts the reload.
        state->setEditDialog([](QObject *, StockPurchase, QString, QStringList) -> QCoro::Task<std::optional<bool>> {
            co_return true;
        });
        state->openEdit();
        QTRY_VERIFY(state->subtitle().endsWith("#RW-2"));
        // (The vendor names are read again too, but that read may join one still on its way or be
        // answered from the cache, so the server's count of them proves nothing here.)
        // The held answer arrives now, and is dropped.
        QTest::qWait(1000);
        // The wait of 1000 ms outlasts the 800 ms hold, so the older answer with RW-1 has come in
        // by now.
        QVERIFY(state->subtitle().endsWith("#RW-2"));
        QVERIFY(!state->loading());
    }

    // A dialog closed without saving reloads nothing.
    void editClosedWithoutSaving()
    {
        auto state = loaded();
        QVERIFY(state);
        QString zone;
        QStringList names;
        state->setEditDialog([&](QObject *, StockPurchase purchase, QString shopZone,
                                 QStringList vendorNames) -> QCoro::Task<std::optional<bool>> {
            zone = shopZone;
            names = vendorNames;
            // A wrong purchase would be answered as saved, which starts a reload and makes the
            // request count at the end fail.
            if (purchase.id != "pur-9")
                co_return true;
            co_return std::nullopt;
        });
        // loaded() does not wait for the names; without this the dialog could be opened with an
        // empty list.
        QTRY_VERIFY(!state->vendorNames().isEmpty());
        const int gets = backend().count("GET", kPath);
        awaitTask(state->runEdit());
        QCOMPARE(zone, QStringLiteral("Asia/Dhaka"));
        QCOMPARE(names, QStringList{"Rahman Wholesale"});
        // Time for a reload that should not happen to reach the server.
        QTest::qWait(100);
        QCOMPARE(backend().count("GET", kPath), gets);
    }

    // ---- delete and undo

    void deleteGoesBack_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("target");
        // The way back is taken from returnTo and decoded: %2Fsuppliers%2Fsup-rahman becomes
        // /suppliers/sup-rahman. Without it the page goes to the list.
        QTest::newRow("opened from the supplier") << "/purchases/pur-9?returnTo=%2Fsuppliers%2Fsup-rahman"
                                                  << "/suppliers/sup-rahman";
        QTest::newRow("opened directly") << "/purchases/pur-9" << "/purchases";
    }
    void deleteGoesBack()
    {
        QFETCH(QString, current);
        QFETCH(QString, target);
        m_navigator.current = current;
        backend().on("DELETE", kPath, FakeResponse::json(QJsonObject{{"deleted", true}}));
        auto state = loaded();
        QVERIFY(state);
        awaitTask(state->runConfirmDelete());
        QCOMPARE(m_asked.size(), 1);
        QCOMPARE(m_asked[0].title, text("purchases.deleteTitle"));
        QCOMPARE(m_asked[0].confirmText, text("common.delete"));
        QCOMPARE(m_asked[0].variant, ConfirmationDialogState::Variant::Destructive);
        QCOMPARE(backend().count("DELETE", kPath), 1);
        QCOMPARE(toasts(), QStringList{text("purchases.deleteSuccess")});
        // Exactly one move, so the page does not pass through the list on its way to the supplier.
        QCOMPARE(m_navigator.visited, QStringList{target});
    }

    // The demo back-end refuses: the toast carries the server's message, the page stays.
    void deleteRefused()
    {
        backend().on("DELETE", kPath, FakeResponse::error(403, "FORBIDDEN", "Closed books cannot change"));
        auto state = loaded();
        QVERIFY(state);
        ReportedErrors reported;
        awaitTask(state->runConfirmDelete());
        QCOMPARE(toasts(), QStringList{"Closed books cannot change"});
        QCOMPARE(reported.count(), 1);
        QVERIFY(state->hasDetail());
        QVERIFY(m_navigator.visited.isEmpty());
        // Cancelled: nothing is sent.
        m_confirmAnswer = false;
        awaitTask(state->runConfirmDelete());
        // Still the one request from the refused attempt.
        QCOMPARE(backend().count("DELETE", kPath), 1);
    }

    void undo_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("undone") << FakeResponse::json(QJsonObject()) << text("purchases.undoSuccess") << true;
        QTest::newRow("refused with a message") << FakeResponse::error(400, "PAYMENT_LOCKED", "Only today's payments")
                                                << "Only today's payments" << false;
        // Without a message from the server the toast has its own text for a failed undo, not the
        // page's general one.
        QTest::newRow("refused without one") << FakeResponse::json(409, QJsonObject()) << text("purchases.undoError")
                                             << false;
    }
    void undo()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(QString, toast);
        QFETCH(bool, reloads);
        const QString route = kPath + "/payments/p-today";
        backend().on("DELETE", route, answer);
        auto state = loaded({{"payments", QJsonArray{payment("p-today", 100, "2026-01-15T09:00:00.000Z")}}});
        QVERIFY(state);
        // Counted after the first load, so the last check sees only what the undo itself caused.
        const int gets = backend().count("GET", kPath);
        awaitTask(state->runConfirmUndo("p-today"));
        QCOMPARE(m_asked.size(), 1);
        // The amount is that of the chosen payment, 100, not the purchase's paid amount of 400.
        QCOMPARE(m_asked[0].message, "The payment of " + formatMoney(100, "en") + " is removed and the amount is owed again.");
        QCOMPARE(m_asked[0].confirmText, text("purchases.undoPayment"));
        QCOMPARE(backend().count("DELETE", route), 1);
        QCOMPARE(toasts(), QStringList{toast});
        // The undo is finished once its reload has started, so the loader can still be seen here.
        if (reloads) {
            // A full load: the loader shows until the answer.
            QVERIFY(state->loading());
            QTRY_VERIFY(!state->loading());
        }
        QTest::qWait(50);
        QCOMPARE(backend().count("GET", kPath), gets + (reloads ? 1 : 0));
    }

    // Nothing more once the page is gone: no toast, no navigation.
    void goneBeforeTheAnswer()
    {
        backend().on("DELETE", kPath, FakeResponse::json(QJsonObject()).after(300));
        auto state = loaded();
        QVERIFY(state);
        runDetached(state->runConfirmDelete(), "test");
        // The request has reached the server but its answer is held, so the page goes away exactly
        // in between.
        QTRY_COMPARE(backend().count("DELETE", kPath), 1);
        state->viewGone();
        // Longer than the 300 ms hold, so the answer has arrived before the checks.
        QTest::qWait(500);
        QVERIFY(toasts().isEmpty());
        QVERIFY(m_navigator.visited.isEmpty());
    }

    void ways_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("target");
        // The slash inside the id becomes %2F; left as it is, it would split the id into two
        // segments. The page's own address is encoded the same way to fit in returnTo.
        QTest::newRow("supplier") << "supplier" << "/suppliers/sup%2Fx?returnTo=%2Fpurchases%2Fpur-9";
        QTest::newRow("payment") << "payment" << "/purchases/pur-9/pay?returnTo=%2Fpurchases%2Fpur-9";
    }
    // Each id is one path segment.
    void ways()
    {
        QFETCH(QString, action);
        QFETCH(QString, target);
        auto state = loaded({{"supplierId", "sup/x"}});
        QVERIFY(state);
        if (action == "supplier")
            state->openSupplier();
        else
            state->openPayment();
        QCOMPARE(m_navigator.visited, QStringList{target});
    }

    // ---- the edit dialog

    void resolveDate_data()
    {
        // Three rules in this order: the day already stored keeps its text to the letter, today
        // takes the shop's present time, any other day takes midnight. The shop's wall clock is
        // written with a Z and not converted to UTC, so 16:00 in Dhaka is sent as 16:00Z.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("sent");
        // The shop's clock: 15 January 2026, 16:00:00.000.
        QTest::newRow("unchanged: the stored text as it came") << "2026-01-10T09:30:00.5+00:00" << "2026-01-10"
                                                               << "2026-01-10T09:30:00.5+00:00";
        QTest::newRow("today picked: the wall clock with Z") << "2026-01-10T09:30:00.000Z" << "2026-01-15"
                                                             << "2026-01-15T16:00:00.000Z";
        // Both of the first two rules fit here and the first wins: the stored 08:00 stays and is
        // not moved to 16:00.
        QTest::newRow("stored today, unchanged") << "2026-01-15T08:00:00.000Z" << "2026-01-15"
                                                 << "2026-01-15T08:00:00.000Z";
        QTest::newRow("another day: its midnight") << "2026-01-10T09:30:00.000Z" << "2026-01-03"
                                                   << "2026-01-03T00:00:00.000Z";
        // An unreadable text has no day that could match the picked one, so it is never sent back.
        QTest::newRow("stored unreadable") << "soon" << "2026-01-03" << "2026-01-03T00:00:00.000Z";
    }
    void resolveDate()
    {
        QFETCH(QString, stored);
        QFETCH(QString, picked);
        QFETCH(QString, sent);
        QCOMPARE(resolvePurchaseDate(stored, picked, localNow("Asia/Dhaka")), sent);
    }

    void editBody_data()
    {
        // In the order vendor, invoice, notes; the date is the same in every row.
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QString>("body");
        QTest::newRow("all, trimmed, inner spaces kept")
            << QStringList{" Rahman  Wholesale ", " RW-1 ", " a  b "}
            << R"({"vendorName":"Rahman  Wholesale","invoiceNumber":"RW-1","purchaseDate":"2026-01-10T09:30:00.000Z","notes":"a  b"})";
        // Trimming comes before the check for empty, so the three spaces are left out just like
        // the empty texts.
        QTest::newRow("emptied fields are left out") << QStringList{"", "   ", ""}
                                                     << R"({"purchaseDate":"2026-01-10T09:30:00.000Z"})";
        QTest::newRow("notes only") << QStringList{"", "", "x"} << R"({"purchaseDate":"2026-01-10T09:30:00.000Z","notes":"x"})";
    }
    void editBody()
    {
        QFETCH(QStringList, fields);
        QFETCH(QString, body);
        // Compared as text, so the order of the keys is fixed as well as their values.
        QCOMPARE(editPurchaseBody(fields[0], fields[1], "2026-01-10T09:30:00.000Z", fields[2]).toJsonString(), body);
    }

    void editStart()
    {
        const DateTime now = localNow("Asia/Dhaka");
        // The day is read as written: 23:30Z would already be the 11th in Dhaka if it were
        // converted.
        QCOMPARE(editStartDay("2026-01-10T23:30:00.000Z", now), QStringLiteral("2026-01-10"));
        QCOMPARE(editStartDay("not a date", now), QStringLiteral("2026-01-15"));
        StockPurchase purchase = StockPurchase::fromJson(detailJson({{"purchaseDate", "garbage"}}));
        EditPurchaseState state(purchase, "Asia/Dhaka", {}, ApiClient::client());
        QCOMPARE(state.purchaseDay(), QStringLiteral("2026-01-15"));
        QCOMPARE(state.dateLabel(), QStringLiteral("15 Jan 2026"));
        QCOMPARE(state.today(), QStringLiteral("2026-01-15"));
        // No day after the shop's today.
        state.pickDate(QDate(2026, 1, 16));
        // The pick of the 16th is ignored, not an error: the day chosen before stays.
        QCOMPARE(state.purchaseDay(), QStringLiteral("2026-01-15"));
        state.pickDate(QDate(2026, 1, 2));
        QCOMPARE(state.purchaseDay(), QStringLiteral("2026-01-02"));
    }

    // Saving unchanged sends the fields as they were and the stored date untouched; a failure
    // keeps the dialog with its input, a tap while saving sends nothing more.
    void editSave()
    {
        const StockPurchase purchase = StockPurchase::fromJson(detailJson());
        // The first save fails after 200 ms, long enough for a second tap while it runs; the save
        // after that gets the standing answer.
        backend().enqueue("PUT", kPath, FakeResponse::error(422, "VALIDATION", "Invoice is too long").after(200));
        backend().on("PUT", kPath, FakeResponse::json(detailJson()));
        EditPurchaseState state(purchase, "Asia/Dhaka", {}, ApiClient::client());
        state.submit();
        // Saving is on as soon as submit() returns, before any answer, and that is what stops the
        // second tap.
        QVERIFY(state.saving());
        state.submit();
        QTRY_VERIFY(!state.saving());
        QCOMPARE(backend().count("PUT", kPath), 1);
        QCOMPARE(toasts(), QStringList{"Invoice is too long"});
        QVERIFY(!state.isFinished());
        QCOMPARE(QString::fromUtf8(backend().requestsTo("PUT", kPath)[0].body),
                 QStringLiteral(R"({"vendorName":"Rahman Wholesale","invoiceNumber":"RW-1","purchaseDate":"2026-01-10T09:30:00.000Z","notes":"Deliver to the back door"})"));
        state.invoice()->setText("  RW-9 ");
        state.submit();
        QTRY_VERIFY(state.isFinished());
        // Compared with a filled optional, since a dialog closed without saving also finishes, but
        // with an empty one.
        QVERIFY(state.result().value().value() == std::optional<bool>(true));
        QVERIFY(toasts().contains(text("purchases.updateSuccess")));
        // The second request carries the new number with the spaces around it trimmed.
        QCOMPARE(backend().requestsTo("PUT", kPath)[1].json().toObject().value("invoiceNumber").toString(),
                 QStringLiteral("RW-9"));
    }

    // A tap outside closes with no result, also while saving; the late answer shows nothing.
    void editDismissed()
    {
        backend().on("PUT", kPath, FakeResponse::json(QJsonObject()).after(200));
        EditPurchaseState state(StockPurchase::fromJson(detailJson()), "Asia/Dhaka", {}, ApiClient::client());
        state.submit();
        state.dismiss();
        QVERIFY(state.isFinished());
        // Empty and not false: this is the answer after which the page does not reload.
        QVERIFY(state.result().value().value() == std::optional<bool>());
        // Twice the 200 ms hold, so the answer has come in while the finished state still exists.
        QTest::qWait(400);
        QVERIFY(toasts().isEmpty());
    }

    // ---- the page as people see it (the demo shop)

    void asOwnerAndCashier_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("actions");
        QTest::newRow("owner, wide") << "OWNER" << 1280 << true;
        QTest::newRow("owner, narrow") << "OWNER" << 400 << true;
        QTest::newRow("cashier, wide") << "CASHIER" << 1280 << false;
        QTest::newRow("cashier, narrow") << "CASHIER" << 400 << false;
    }
    void asOwnerAndCashier()
    {
        QFETCH(QString, role);
        QFETCH(int, width);
        QFETCH(bool, actions);
        // The demo shop's data follow the real date, not init()'s 15 January 2026. Without this
        // the demo's payment would lie on another day, and the owner's undo button would not show.
        m_clock->set(QDateTime::currentDateTimeUtc());
        // Role and token agree here, unlike in rights(): the demo server sees the same person as
        // the page does.
        signIn(role == "OWNER" ? Role::owner : Role::cashier, role);
        QVERIFY(load(width, "pur-1002"));
        QVERIFY(viewState()->hasDetail());
        QVERIFY(shown("purchaseMoney_due"));
        QVERIFY(shown("purchaseItem1"));
        QVERIFY(shown("purchasePayment0"));
        // Each width has its own set of buttons, so the names differ: purchaseEdit from 640 px,
        // purchaseMobileEdit below.
        const QString where = width >= 640 ? "purchase" : "purchaseMobile";
        QCOMPARE(shown(where + "Edit"), actions);
        QCOMPARE(shown(where + "Delete"), actions);
        QCOMPARE(shown("purchaseRecordPayment"), actions);
        QCOMPARE(shown("purchaseSupplierLink"), actions);
        // Depends on the width alone: a cashier gets the container too, only without the buttons
        // in it.
        QCOMPARE(shown("purchaseHeaderActions"), width >= 640);
        QCOMPARE(shown("purchaseMobileActions"), width < 640);
        // The demo's payment was made today by the shop's clock.
        QCOMPARE(shown("purchaseUndo0"), actions);
        QVERIFY(shown("purchaseNotes") == false);
        shoot(QStringLiteral("purchase-detail-%1-%2.png").arg(role.toLower()).arg(width));
    }
};

// The class with Q_OBJECT lives in this .cpp, so its generated moc code is included below, after
// the class is complete.
QTEST_MAIN(TestPurchaseDetail)
#include "test_purchase_detail.moc"
