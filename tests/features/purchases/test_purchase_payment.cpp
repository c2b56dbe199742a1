// Paying one purchase, against the fake back-end: the split over its lines as tables (dues,
// tolerances, what goes out), who may reach the form and while what is owed, the totals and
// every check before sending, the body in its order, one offlineSyncId across a failed and a
// lost attempt, a store switch, and the page as a stock manager uses it at both widths.
#include "await_task.h"
#include "demo_session.h"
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
#include "core/utils/tenders.h"
#include "core/widgets/app_toast.h"
#include "features/purchases/providers/payment_allocation_controller.h"
#include "features/purchases/screens/purchase_payment_screen_state.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QScopeGuard>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Runs the payment form against one made-up purchase, pur-9, whose detail and payment answers each
// test sets on the fake back-end. The split over lines is tested on a bare
// PaymentAllocationController, the form on a PurchasePaymentScreenState built by loaded() without
// any QML, and the last test opens the page itself on the demo shop's pur-1002. Results are read
// from three places: the toasts, the recorded requests and the places the navigator visited.
// init() builds clock, shop and session afresh for every data row, and cleanup() undoes them in
// reverse.
const QString kPath = QStringLiteral("/stock-purchases/pur-9");
const QString kPay = QStringLiteral("/stock-purchases/pur-9/payments");

// Quantity is 1, so unit cost and total agree and the amount due is simply total less paid.
StockPurchaseItem line(const QString &id, double total, double paid)
{
    StockPurchaseItem item;
    item.id = id;
    item.productName = "Product " + id;
    item.quantity = 1;
    item.unitCost = total;
    item.total = total;
    item.paidAmount = paid;
    return item;
}

// The same kind of line as the server would send it; the productName follows the id, as in line().
QJsonObject itemJson(const QString &id, double total, double paid)
{
    return QJsonObject{{"id", id},          {"purchaseId", "pur-9"}, {"productId", "p-" + id}, {"productName", "Product " + id},
                       {"quantity", 1},     {"unitCost", total},     {"total", total},         {"paidAmount", paid}};
}

// Two lines owing 600 and 400 and one settled line; 1000 outstanding.
QJsonObject detailJson(double paid = 300, QJsonArray items = {})
{
    // An empty list stands for the default three lines, so a test can vary the paid amount alone.
    if (items.isEmpty())
        items = QJsonArray{itemJson("i1", 600, 0), itemJson("i2", 400, 0), itemJson("i3", 300, 300)};
    // Summed from the lines, 1300 by default, while paid is passed in separately. The header due
    // can therefore differ from what the lines owe: paid 700 leaves 600 due over lines that still
    // owe 1000.
    double total = 0;
    for (const QJsonValue &v : items)
        total += v.toObject().value("total").toDouble();
    // The status stays PARTIAL whatever was paid, so a purchase paid to 1300 can only be
    // recognised as settled by its amounts.
    return QJsonObject{{"id", "pur-9"},
                       {"storeId", "st-demo-main"},
                       {"userId", "u-1"},
                       {"vendorName", "Rahman Wholesale"},
                       {"purchaseDate", "2026-01-10T09:30:00.000Z"},
                       {"totalAmount", total},
                       {"paymentStatus", "PARTIAL"},
                       {"paidAmount", paid},
                       {"createdAt", "2026-01-10T09:30:00.000Z"},
                       {"updatedAt", "2026-01-10T09:30:00.000Z"},
                       {"items", items},
                       {"payments", QJsonArray()}};
}

} // namespace

// Lets a Role travel through a test-data column and come back out of QFETCH.
Q_DECLARE_METATYPE(tillora::Role)

class TestPurchasePayment : public ScreenTest {
    Q_OBJECT

    std::unique_ptr<ManualClock> m_clock;
    // One object for the whole class, started and stopped around each test, so answers set by a
    // test belong to that run.
    DemoShopServer m_shop;
    std::unique_ptr<DemoSession> m_session;
    // The returnTo is percent-encoded inside the query; the visits the tests expect are its
    // decoded form.
    RecordingNavigator m_navigator{QStringLiteral("/purchases/pur-9/pay?returnTo=%2Fpurchases%2Fpur-9")};
    // Feeds the id maker in loaded(): the first id of a test is sync-1, the next sync-2. It makes
    // the bodies predictable enough to compare as text.
    int m_ids = 0;

    FakeBackend &backend() const { return m_shop.backend(); }

    void signIn(Role role, const QString &demoRole)
    {
        UserInfo user = demoUser(role, demoRole);
        user.organizationCountry = QStringLiteral("BD");
        QVERIFY(m_session->signIn(user, demoRole));
    }
    // Gives a state that has finished loading, or null after 5 seconds, which is why callers check
    // it first. A sent-back user also gets a state, with its detail loaded and the visit recorded.
    std::unique_ptr<PurchasePaymentScreenState> loaded(QJsonObject detail = detailJson())
    {
        backend().on("GET", kPath, FakeResponse::json(detail));
        auto state = std::make_unique<PurchasePaymentScreenState>(
            ApiClient::client(), [this] { return QStringLiteral("sync-%1").arg(++m_ids); });
        // Set before the purchase id, because the id starts the load and the access check after it
        // may already navigate.
        state->setNavigator(&m_navigator);
        state->setPurchaseId("pur-9");
        if (!QTest::qWaitFor([&] { return !state->loading(); }, 5000))
            return nullptr;
        return state;
    }

private slots:
    void initTestCase() { loadFontsAndEnglish(); }

    void init()
    {
        // First up and last down, so the shop and session live entirely under this clock.
        m_clock = std::make_unique<ManualClock>(QDateTime::currentDateTimeUtc());
        QVERIFY(m_shop.start());
        m_session = std::make_unique<DemoSession>();
        signIn(Role::stockManager, "STOCK_MANAGER");
        catchToasts();
        // The navigator and counter are members that outlast a single test, so they are put back
        // by hand; backTarget, for one, changes the current location.
        m_navigator.visited.clear();
        m_navigator.current = QStringLiteral("/purchases/pur-9/pay?returnTo=%2Fpurchases%2Fpur-9");
        m_ids = 0;
    }

    void cleanup()
    {
        // The page goes before the session and shop that it reads from.
        m_view.reset();
        m_session.reset();
        m_shop.stop();
        m_clock.reset();
    }

    // ---- the split over the lines

    void allocation_data()
    {
        // The columns are what each line owes, the purchase's own due, the typed texts, and then
        // the expected result. A row's payload is counted even when the split is not valid, since
        // toPayload() does not check that.
        QTest::addColumn<QList<double>>("dues");
        QTest::addColumn<double>("headerDue");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<double>("allocated");
        QTest::addColumn<bool>("rowError");
        QTest::addColumn<bool>("overHeader");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("sent");
        // No error flags, yet not valid: a split of 0 is nothing to pay.
        QTest::newRow("nothing typed") << QList<double>{60, 40} << 100.0 << QStringList{"", ""} << 0.0 << false
                                       << false << false << 0;
        // 50.004 is within the tolerance, and the total is rounded to cents, so it reads 50.00.
        QTest::newRow("half a cent over a line is fine") << QList<double>{50} << 50.0 << QStringList{"50.004"} << 50.0
                                                         << false << false << true << 1;
        // 0.01 over its line is an error although the purchase's due of 100 leaves plenty of room.
        QTest::newRow("a cent over a line") << QList<double>{50} << 100.0 << QStringList{"50.01"} << 50.01 << true
                                            << false << false << 1;
        // The sum is 100.004 and rounds to 100.00, so neither the second line nor the purchase
        // counts as exceeded.
        QTest::newRow("60 and 40.004 of 100") << QList<double>{60, 40} << 100.0 << QStringList{"60", "40.004"} << 100.0
                                              << false << false << true << 2;
        // Each line is within its own due, 40.01 of 41, but together they make 100.01 of 100. The
        // spaces around the number are ignored.
        QTest::newRow("over the header due only") << QList<double>{60, 41} << 100.0 << QStringList{"60", " 40.01 "}
                                                  << 100.01 << false << true << false << 2;
        // A lone point, two points and an exponent are all refused as numbers; 1e3 does not become
        // 1000.
        QTest::newRow("not numbers count as 0") << QList<double>{60, 40, 30, 20} << 150.0
                                                << QStringList{".", "1.2.3", "0", "1e3"} << 0.0 << false << false
                                                << false << 0;
        // The sum is rounded, not each amount: 0.008 becomes 0.01, whereas 0.004 rounded alone
        // would be 0. Each entry is still too small to be sent.
        QTest::newRow("tiny amounts: in the total, not listed") << QList<double>{60, 40} << 100.0
                                                                << QStringList{"0.004", "0.004"} << 0.01 << false
                                                                << false << true << 0;
    }
    void allocation()
    {
        QFETCH(QList<double>, dues);
        QFETCH(double, headerDue);
        QFETCH(QStringList, typed);
        QFETCH(double, allocated);
        QFETCH(bool, rowError);
        QFETCH(bool, overHeader);
        QFETCH(bool, valid);
        QFETCH(int, sent);
        QList<StockPurchaseItem> items;
        // The id is the row's index, which lets the payload check at the end find the row an entry
        // came from.
        for (int i = 0; i < dues.size(); ++i)
            items.append(line(QString::number(i), dues[i], 0));
        PaymentAllocationController controller(items, headerDue);
        QSignalSpy notified(&controller, &PaymentAllocationController::changed);
        for (int i = 0; i < typed.size(); ++i)
            controller.rows()[i]->controller()->setText(typed[i]);
        // Setting an empty text on an empty field changes nothing, so just the non-empty texts
        // notify, once each.
        QCOMPARE(notified.count(), int(std::count_if(typed.cbegin(), typed.cend(), [](const QString &t) { return !t.isEmpty(); })));
        QCOMPARE(controller.allocatedTotal(), allocated);
        QCOMPARE(controller.hasRowError(), rowError);
        QCOMPARE(controller.exceedsHeaderDue(), overHeader);
        QCOMPARE(controller.isValid(), valid);
        const QList<PurchasePaymentAllocationInput> payload = controller.toPayload();
        // Rows that come to nothing are left out of the payload, so this can be less than the
        // number of lines.
        QCOMPARE(payload.size(), sent);
        // As typed, never rounded.
        for (const PurchasePaymentAllocationInput &entry : payload)
            QCOMPARE(entry.amount, controller.rows()[entry.purchaseItemId.toInt()]->amount());
    }

    void owingLines()
    {
        // One owing 100, one settled, one paid beyond its total.
        PaymentAllocationController controller({line("a", 100, 0), line("b", 50, 50), line("c", 50, 80)}, 100);
        // Neither the settled line nor the overpaid one counts, and with a single line left there
        // is nothing to pick between.
        QCOMPARE(controller.owingLineCount(), 1);
        QVERIFY(!controller.canPickProducts());
        // 50 less 80 would be -30; the due stops at 0, so an overpaid line does not offset the
        // others.
        QCOMPARE(controller.rows()[2]->due(), 0.0);
        QVERIFY(controller.rows()[2]->settled());
        QCOMPARE(controller.rows()[2]->dueText(), text("purchases.itemFullyPaid"));
        QCOMPARE(controller.rows()[0]->dueText(), "Due " + formatMoney(100, "en"));
        // 50 less 49.99 leaves one cent, which still counts as owing and makes this the second
        // line to pick from.
        PaymentAllocationController two({line("a", 100, 0), line("b", 50, 49.99)}, 100.01);
        QCOMPARE(two.owingLineCount(), 2);
        QVERIFY(two.canPickProducts());
    }

    // Pay-full writes exactly two decimals, a trailing zero too, on every row of the line.
    void payFull()
    {
        // Two rows share the id "a" on purpose, since filling goes by line id and not by row.
        PaymentAllocationController controller({line("a", 40.5, 0), line("b", 30, 0), line("a", 40.5, 0)}, 110);
        QSignalSpy filled(controller.rows()[0], &AllocationRow::filled);
        // Writes 40.50 into rows 0 and 2 and leaves row 1 alone, so the total becomes 81.
        controller.fillRow("a");
        QCOMPARE(controller.rows()[0]->controller()->text(), QStringLiteral("40.50"));
        QCOMPARE(controller.rows()[2]->controller()->text(), QStringLiteral("40.50"));
        QCOMPARE(controller.rows()[1]->controller()->text(), QString());
        QCOMPARE(filled.count(), 1);
        QCOMPARE(controller.allocatedTotal(), 81.0);
        // Released with the controller's disposal: nothing listens and nothing is read any more.
        QPointer<TextController> released = controller.rows()[1]->controller();
        // The text controllers are gone as soon as this returns, not at a later turn of the event
        // loop, so nothing may hold on to one past it.
        controller.dispose();
        QVERIFY(!released);
        QCOMPARE(controller.allocatedTotal(), 0.0);
    }

    // ---- who reaches the form

    void access_data()
    {
        // The purchase totals 1300, so paid 1299.99 leaves a cent and keeps the form, while
        // 1299.996 leaves 0.004 and counts as settled. The cashier is sent back with 1000 still
        // owing, so there the role decides.
        QTest::addColumn<Role>("role");
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("sentBack");
        QTest::newRow("stock manager, owing") << Role::stockManager << 300.0 << false;
        QTest::newRow("owner, owing a cent") << Role::owner << 1299.99 << false;
        QTest::newRow("admin, owing under half a cent") << Role::admin << 1299.996 << true;
        QTest::newRow("owner, settled") << Role::owner << 1300.0 << true;
        QTest::newRow("cashier") << Role::cashier << 300.0 << true;
    }
    void access()
    {
        QFETCH(Role, role);
        QFETCH(double, paid);
        QFETCH(bool, sentBack);
        // Replaces the stock manager from init(); the role under test is the first argument, and
        // the second stays the same for every row.
        signIn(role, "OWNER");
        auto state = loaded(detailJson(paid));
        QVERIFY(state && state->hasDetail());
        QCOMPARE(m_navigator.visited, sentBack ? QStringList{"/purchases/pur-9"} : QStringList{});
        // Checked after every load, quiet ones too.
        if (!sentBack) {
            // Another device may have settled the purchase meanwhile: a reload that finds 1300
            // paid sends the user back from a form already open.
            backend().on("GET", kPath, FakeResponse::json(detailJson(1300)));
            awaitTask(refreshFromServer(*state));
            QCOMPARE(m_navigator.visited, QStringList{"/purchases/pur-9"});
        }
    }

    // An id holding a slash has to be encoded again in the path, or a/b would read as two
    // segments. Without a returnTo the target is the purchase's own page; with one, its decoded
    // value wins.
    void backTarget()
    {
        m_navigator.current = QStringLiteral("/purchases/a%2Fb/pay");
        backend().on("GET", "/stock-purchases/a%2Fb", FakeResponse::json(detailJson()));
        // Built here rather than by loaded(), which is tied to pur-9 and its path. backTo() needs
        // no finished load.
        PurchasePaymentScreenState state(ApiClient::client(), [] { return QStringLiteral("x"); });
        state.setNavigator(&m_navigator);
        state.setPurchaseId("a/b");
        QCOMPARE(state.backTo(), QStringLiteral("/purchases/a%2Fb"));
        m_navigator.current = QStringLiteral("/purchases/a%2Fb/pay?returnTo=%2Fsuppliers%2Fs1");
        QCOMPARE(state.backTo(), QStringLiteral("/suppliers/s1"));
    }

    // ---- the form

    void formStart()
    {
        // 1300 less 299.5 is 1000.5, and the field starts with just that, without the padding to
        // two decimals that pay-full uses.
        auto state = loaded(detailJson(299.5));
        QVERIFY(state);
        PurchasePaymentForm *form = state->form();
        QVERIFY(form);
        QCOMPARE(form->amount()->text(), QStringLiteral("1000.5"));
        QCOMPARE(form->mode(), QStringLiteral("total"));
        QCOMPARE(form->method(), QStringLiteral("CASH"));
        QCOMPARE(form->methods(), tendersFor(QString("BD"), TenderContext::purchase));
        QVERIFY(form->allocation()->canPickProducts());
        // The settled line keeps its row, although only two of the three can take money.
        QCOMPARE(form->allocation()->rows().size(), 3);
        QCOMPARE(state->subtitle(), "Rahman Wholesale · Due " + formatTotal(1000.5, "en"));
        // Switching keeps what was typed in both modes.
        form->amount()->setText("250");
        form->allocation()->rows()[0]->controller()->setText("10");
        // Paying now follows the mode: the sum of the rows here, the single amount in total mode.
        // Neither overwrites the other.
        form->setMode("products");
        QCOMPARE(form->payingNow(), 10.0);
        form->setMode("total");
        QCOMPARE(form->payingNow(), 250.0);
        QCOMPARE(form->allocation()->rows()[0]->controller()->text(), QStringLiteral("10"));
    }

    void remaining_data()
    {
        // Remaining is 1000 less the typed amount and does not go below 0; a text that is no
        // number counts as nothing typed.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<bool>("warning");
        QTest::newRow("all of it") << "1000" << formatTotal(0, "en") << false;
        QTest::newRow("part") << "250.5" << formatTotal(749.5, "en") << false;
        QTest::newRow("nothing typed") << "" << formatTotal(1000, "en") << false;
        QTest::newRow("not a number") << "1.2.3" << formatTotal(1000, "en") << false;
        // The warning has a tolerance that sending does not have: 1000.004 raises none here, and
        // is still refused in the checks further down.
        QTest::newRow("0.004 over: 0, no warning") << "1000.004" << formatTotal(0, "en") << false;
        QTest::newRow("a cent over: 0, warning") << "1000.01" << formatTotal(0, "en") << true;
    }
    void remaining()
    {
        QFETCH(QString, typed);
        QFETCH(QString, remaining);
        QFETCH(bool, warning);
        auto state = loaded();
        QVERIFY(state);
        state->form()->amount()->setText(typed);
        QCOMPARE(state->form()->remainingText(), remaining);
        QCOMPARE(state->form()->remainingWarning(), warning);
    }

    void checks_data()
    {
        // One text in total mode, one per line in products mode; the third line is settled and
        // left untouched.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("total: empty") << "total" << QStringList{""} << text("expenses.amountRequired");
        QTest::newRow("total: zero") << "total" << QStringList{"0"} << text("expenses.amountRequired");
        QTest::newRow("total: two points") << "total" << QStringList{"1.2.3"} << text("expenses.amountRequired");
        QTest::newRow("total: a cent over") << "total" << QStringList{"1000.01"} << text("purchases.paymentExceedsDue");
        // Half a cent is let through in the split over lines but not here, where the amount is
        // compared with the due as typed.
        QTest::newRow("total: half a cent over, no tolerance") << "total" << QStringList{"1000.004"}
                                                               << text("purchases.paymentExceedsDue");
        QTest::newRow("products: nothing") << "products" << QStringList{"", ""} << text("purchases.allocationRequired");
        QTest::newRow("products: over a line") << "products" << QStringList{"600.01", ""}
                                               << text("purchases.allocationExceedsItem");
    }
    // A failing check is an error toast and sends nothing.
    void checks()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, typed);
        QFETCH(QString, refusal);
        auto state = loaded();
        QVERIFY(state);
        PurchasePaymentForm *form = state->form();
        // The mode comes first because it decides which fields the submit reads.
        form->setMode(mode);
        if (mode == "total")
            form->amount()->setText(typed[0]);
        else
            for (int i = 0; i < typed.size(); ++i)
                form->allocation()->rows()[i]->controller()->setText(typed[i]);
        // Runs the submit directly, since on the page a refused form may not let its button be
        // pressed.
        awaitTask(form->runSubmit());
        QCOMPARE(toasts(), QStringList{refusal});
        // A refused form must be free again at once, or the user could not correct the amount and
        // retry.
        QVERIFY(!form->busy());
        QCOMPARE(backend().count("POST", kPay), 0);
    }

    // Over the purchase's due while every line is within its own (a purchase whose header due
    // is below its lines' dues).
    void productsOverTheHeaderDue()
    {
        // Due 600, while i1 and i2 owe 600 and 400. Filling both makes 1000 with no line exceeded,
        // so the purchase's own due is the one check left to refuse it.
        auto state = loaded(detailJson(700));
        QVERIFY(state);
        PurchasePaymentForm *form = state->form();
        form->setMode("products");
        form->allocation()->fillRow("i1");
        form->allocation()->fillRow("i2");
        // The submit is barred and, when run all the same, still says why.
        QVERIFY(!form->canSubmit());
        awaitTask(form->runSubmit());
        QCOMPARE(toasts(), QStringList{text("purchases.paymentExceedsDue")});
    }

    void body_data()
    {
        // The body is held as raw text, so the order of the fields and the way numbers are written
        // are tested too, not just the values.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("body");
        // All three decimals go out as typed, and notes made of blanks alone leave the field out
        // altogether.
        QTest::newRow("total, typed amount as typed, no notes")
            << "total" << "  " << R"({"amount":123.456,"paymentMethod":"BKASH","offlineSyncId":"sync-1"})";
        // The amount is the sum of the lines, 600 + 40, and the allocations stand before the
        // offlineSyncId.
        QTest::newRow("products, notes trimmed")
            << "products" << " paid at the door "
            << R"({"amount":640.0,"paymentMethod":"BKASH","notes":"paid at the door","allocations":[{"purchaseItemId":"i1","amount":600.0},{"purchaseItemId":"i2","amount":40.0}],"offlineSyncId":"sync-1"})";
    }
    void body()
    {
        QFETCH(QString, mode);
        QFETCH(QString, notes);
        QFETCH(QString, body);
        backend().on("POST", kPay, FakeResponse::json(201, QJsonObject()));
        auto state = loaded();
        QVERIFY(state);
        PurchasePaymentForm *form = state->form();
        form->setMode(mode);
        form->setMethod("BKASH");
        form->notes()->setText(notes);
        // Both modes are filled in for both rows, so a body that mixed them would show: total mode
        // must leave the allocations out, and products mode must not send 123.456.
        form->amount()->setText("123.456");
        form->allocation()->fillRow("i1");
        form->allocation()->rows()[1]->controller()->setText("40");
        QVERIFY(form->canSubmit());
        awaitTask(form->runSubmit());
        // The first request to the payments path; with none recorded, value(0) is an empty one and
        // the comparison fails instead of reading past the end.
        QCOMPARE(QString::fromUtf8(backend().requestsTo("POST", kPay).value(0).body), body);
        QCOMPARE(toasts(), QStringList{text("purchases.paymentSuccess")});
        QCOMPARE(m_navigator.visited, QStringList{"/purchases/pur-9"});
        // Busy stays on while the page is left; a next payment would carry a new id.
        QVERIFY(form->busy());
        // sync-1 was used up by the payment that went through; the id changes on success, not on
        // each attempt.
        QCOMPARE(form->offlineSyncId(), QStringLiteral("sync-2"));
    }

    // A refused attempt keeps the form and its id; the next one carries the same id.
    void retryKeepsTheId()
    {
        // The queued refusal answers the first attempt, and the standing 201 below answers the
        // ones after it.
        backend().enqueue("POST", kPay, FakeResponse::error(409, "BUSY", "Try again in a moment"));
        backend().on("POST", kPay, FakeResponse::json(201, QJsonObject()));
        auto state = loaded();
        QVERIFY(state);
        PurchasePaymentForm *form = state->form();
        form->amount()->setText("100");
        awaitTask(form->runSubmit());
        // The server's own message is shown, not a general text.
        QCOMPARE(toasts(), QStringList{"Try again in a moment"});
        QVERIFY(!form->busy());
        QCOMPARE(form->amount()->text(), QStringLiteral("100"));
        awaitTask(form->runSubmit());
        const QList<RecordedRequest> sent = backend().requestsTo("POST", kPay);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].json().toObject().value("offlineSyncId"), sent[1].json().toObject().value("offlineSyncId"));
    }

    // The server records the payment, then its answer is lost: the retry carries the same id
    // and the payment is held once.
    void lostAnswerPaysOnce()
    {
        // The client is shared by all tests, so the guard puts the usual timeout back even when a
        // failing check returns from the middle of this one.
        const std::chrono::milliseconds usual = ApiClient::client().receiveTimeout();
        const auto restore = qScopeGuard([usual] { ApiClient::client().setReceiveTimeout(usual); });
        ApiClient::client().setReceiveTimeout(std::chrono::milliseconds(300));
        // Shared and captured by value, because the back-end keeps the handler and may still run
        // it after this function's locals are gone.
        auto recorded = std::make_shared<QSet<QString>>();
        auto calls = std::make_shared<int>(0);
        backend().on("POST", kPay, [recorded, calls](const RecordedRequest &request) {
            // Noted before the answer is built, which makes the payment count as recorded even
            // when its answer comes too late.
            recorded->insert(request.json().toObject().value("offlineSyncId").toString());
            // The first answer takes 1500 ms against a timeout of 300, so the client gives up on
            // it; later ones come at once.
            return ++*calls == 1 ? FakeResponse::json(201, QJsonObject()).after(1500) : FakeResponse::json(201, QJsonObject());
        });
        auto state = loaded();
        QVERIFY(state);
        PurchasePaymentForm *form = state->form();
        form->amount()->setText("100");
        awaitTask(form->runSubmit());
        QVERIFY(!form->busy());
        QCOMPARE(toasts().size(), 1);
        QVERIFY(!m_navigator.visited.contains("/purchases/pur-9"));
        awaitTask(form->runSubmit());
        // At least two rather than exactly two: how many requests arrive is not the point, only
        // that they all carry one id.
        QVERIFY(*calls >= 2);
        QCOMPARE(recorded->size(), 1);
        QCOMPARE(m_navigator.visited, QStringList{"/purchases/pur-9"});
    }

    // A quiet reload moves the outstanding amount only; a failed one leaves the form quietly.
    void quietReload()
    {
        auto state = loaded();
        QVERIFY(state);
        PurchasePaymentForm *form = state->form();
        // Paid 500 of 1300 leaves 800, and i1 now owes 400 instead of 600.
        backend().on("GET", kPath, FakeResponse::json(detailJson(500, QJsonArray{itemJson("i1", 600, 200), itemJson("i2", 400, 0), itemJson("i3", 300, 300)})));
        awaitTask(refreshFromServer(*state));
        // The same object, so nothing the user has typed is thrown away by a reload in the
        // background.
        QCOMPARE(state->form(), form);
        QCOMPARE(form->maxAmount(), 800.0);
        QCOMPARE(form->dueText(), formatTotal(800, "en"));
        // The split keeps the dues it started with, 1000 for the purchase and 600 for i1, although
        // the reload brought lower ones. Only maxAmount and its text have moved.
        QCOMPARE(form->allocation()->headerDue(), 1000.0);
        QCOMPARE(form->allocation()->rows()[0]->due(), 600.0);
        QCOMPARE(form->amount()->text(), QStringLiteral("1000"));
        // Within the old due of 1000 but over the new 800, so the refusal proves that the submit
        // uses the reloaded amount.
        form->amount()->setText("900");
        awaitTask(form->runSubmit());
        QCOMPARE(toasts(), QStringList{text("purchases.paymentExceedsDue")});
        // A failed reload must not take away a form that is already open.
        backend().on("GET", kPath, FakeResponse::error(500, "X", "down"));
        awaitTask(refreshFromServer(*state));
        QCOMPARE(state->form(), form);
        QVERIFY(state->hasDetail());
    }

    // Another store: the purchase and its form go, and a refusal leaves the error view with no
    // form to submit.
    void storeSwitch()
    {
        auto state = loaded();
        QVERIFY(state && state->form());
        // Guarded, to see that the object itself is destroyed. The state lets go of it at once,
        // but it may live on until the event loop has run, hence the QTRY further down.
        QPointer<PurchasePaymentForm> form = state->form();
        backend().on("GET", kPath, FakeResponse::error(404, "NOT_FOUND", "Purchase not found"));
        // Another store's answers are cached under another key.
        ApiCacheManager::instance().clear();
        // Acts within the call: form and detail are gone before the new request is answered, so
        // the old store's purchase cannot be paid meanwhile.
        m_shop.appState().bumpStoreGeneration();
        QVERIFY(!state->form());
        QVERIFY(!state->hasDetail());
        QVERIFY(state->loading());
        QTRY_VERIFY(!state->loading());
        QCOMPARE(state->error().value_or(QString()), QStringLiteral("Purchase not found"));
        QVERIFY(!state->form());
        QTRY_VERIFY(!form);
        // Found in the new store: a form of its own.
        backend().on("GET", kPath, FakeResponse::json(detailJson()));
        // The error view is not final; a later load that finds the purchase builds a new form.
        state->load();
        QTRY_VERIFY(state->form());
    }

    // ---- the page (the demo shop's purchase that owes on two lines)

    void pageAsAStockManager_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 400;
    }
    void pageAsAStockManager()
    {
        QFETCH(int, width);
        // The page makes its own state, so the ids and the path come from the demo shop here and
        // not from loaded().
        QVERIFY(openPage("features/purchases/screens/PurchasePaymentScreen.qml", width, {{"purchaseId", "pur-1002"}}));
        auto *state = pageState<PurchasePaymentScreenState>();
        state->setNavigator(&m_navigator);
        QTRY_VERIFY(state->form());
        // Laid out before anything is clicked.
        QTRY_VERIFY(item("purchasePaymentMode_products") && item("purchasePaymentMode_products")->width() > 0);
        // The layout can still move after the item has a width, and a click goes to a position on
        // the screen.
        QTest::qWait(100);
        QVERIFY(shown("purchasePaymentModes"));
        QVERIFY(shown("purchasePaymentAmount"));
        QVERIFY(!shown("paymentAllocationList"));
        click("purchasePaymentMode_products");
        QTRY_VERIFY(shown("paymentAllocationList"));
        QVERIFY(!shown("purchasePaymentAmount"));
        QTest::qWait(100);
        // The names count from 0, so this is the second line; 3960.00 is its whole due with the
        // two decimals of pay-full.
        click("allocationPayFull1");
        PurchasePaymentForm *form = state->form();
        QCOMPARE(form->allocation()->rows()[1]->controller()->text(), QStringLiteral("3960.00"));
        form->allocation()->rows()[0]->controller()->setText("500");
        // The text was set in C++; this waits for the field on the page to show it.
        QTRY_COMPARE(item("allocationAmount0")->property("text").toString(), QStringLiteral("500"));
        // More than the first line owes, so its message appears and the button is disabled until
        // the amount is put right.
        form->allocation()->rows()[0]->controller()->setText("1700");
        QTRY_VERIFY(shown("allocationExceeds0"));
        QVERIFY(!item("purchasePaymentSubmit")->isEnabled());
        form->allocation()->rows()[0]->controller()->setText("500");
        QTRY_VERIFY(item("purchasePaymentSubmit")->isEnabled());
        shoot(QStringLiteral("purchase-payment-%1.png").arg(width));
        click("paymentMethod_BKASH");
        QCOMPARE(form->method(), QStringLiteral("BKASH"));
        // The button sits below the fold.
        QQuickItem *flick = item("purchasePaymentFlick");
        // Content height less visible height is the furthest the page scrolls, which brings the
        // end of the form into view for the click.
        flick->setProperty("contentY", flick->property("contentHeight").toReal() - flick->height());
        QTest::qWait(100);
        click("purchasePaymentSubmit");
        QTRY_COMPARE(m_navigator.visited, QStringList{"/purchases/pur-9"});
        const QJsonObject sent = backend().requestsTo("POST", "/stock-purchases/pur-1002/payments").value(0).json().toObject();
        // 500 typed on the first line plus 3960 filled on the second.
        QCOMPARE(sent.value("amount").toDouble(), 4460.0);
        QCOMPARE(sent.value("allocations").toArray().size(), 2);
    }
};

QTEST_MAIN(TestPurchasePayment)
#include "test_purchase_payment.moc"
