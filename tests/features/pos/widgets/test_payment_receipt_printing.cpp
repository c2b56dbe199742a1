// The payment dialog's print action reaching the receipt print flow: the receipt the sale side
// supplies goes to printReceiptSmart with its language and drawer flag, a failed direct print
// is shown with its text and an action that opens the print dialog for the same receipt, and a
// result that arrives after the dialog closed shows nothing.
#include "fake_backend.h"
#include "recording_receipt_printing.h"

#include "core/network/http_client.h"
#include "core/printing/receipt_print_flow.h"
#include "core/services/translations.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/payment_modal_state.h"
#include "features/pos/widgets/payment_receipt_printing.h"
#include "platform/completer.h"
#include "platform/preferences.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Builds the same sale for each call, with just the number differing, so comparing a whole receipt
// also tells which press supplied it. The amounts agree with each other: 2 at 500 make 1000, paid
// with 1000 in cash, change 0.
ReceiptData fixtureReceipt(const QString &number)
{
    ReceiptData r;
    r.receiptNumber = number;
    r.shopName = QStringLiteral("Corner Grocery");
    r.items = {{QStringLiteral("Rice 5 kg"), 2, 500, 550.0}};
    r.subtotal = 1000;
    r.total = 1000;
    r.paymentMethod = QStringLiteral("CASH");
    r.cashReceived = 1000;
    r.change = 0;
    r.dateText = QStringLiteral("1/15/2026, 10:00:05 AM");
    return r;
}

// Builds the answer the recording service gives. Without a code the failure stays empty, even for
// a failed route. The detail text appears in none of the expected notices, so a flow that showed
// it in place of the message for the code would fail the comparison.
ReceiptPrintResult routeOf(ReceiptPrintRoute route, std::optional<PrintFailureCode> failure = std::nullopt)
{
    ReceiptPrintResult result;
    result.route = route;
    if (failure)
        result.failure = PrintFailure(*failure, QStringLiteral("native detail"));
    return result;
}

} // namespace

// Backend, client and cart are built once and shared by the tests; init() empties what the print
// service and the notice callback recorded. Each test opens its own dialog with openDialog(), sets
// the answer it wants in m_printing and presses print by emitting the dialog's signal.
class TestPaymentReceiptPrinting : public QObject {
    Q_OBJECT

    JsonTranslator m_translator;
    // Members are destroyed in reverse order, so the client goes before the backend it talks to,
    // and the cart before the preferences it was built with.
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
    Preferences m_prefs;
    std::unique_ptr<CartProvider> m_cart;
    RecordingReceiptPrinting m_printing;
    QStringList m_notices;
    // The action of the latest notice; a further notice overwrites it.
    std::function<void()> m_action;
    // Counts the supplier's calls and gives each receipt its number: the first press prints T1,
    // the second T2.
    int m_receiptsAsked = 0;

    // Opens a dialog wired to the recording service and to this object's notices. The caller owns
    // the returned state. The callbacks capture this, so the state must not outlive the test
    // object.
    std::unique_ptr<PaymentModalState> openDialog()
    {
        PaymentModalState::Hooks hooks;
        hooks.registerKeys = false;
        hooks.hasDefaultReceiptPrinter = []() -> QCoro::Task<bool> { co_return true; };
        // Differs from the "bn" of the print request on purpose: the language check can pass just
        // when the request's own language reaches the service.
        hooks.languageCode = [] { return QStringLiteral("en"); };
        auto state = std::make_unique<PaymentModalState>(*m_cart, nullptr, nullptr, *m_client,
                                                         PaymentModalState::Options{}, hooks);
        // The sale side's receipt: read at each press, so a number delivered meanwhile is printed.
        routeReceiptPrinting(
            *state, &m_printing,
            [this](const PaymentModalState &) -> std::optional<ReceiptPrintRequest> {
                ++m_receiptsAsked;
                return ReceiptPrintRequest{fixtureReceipt(QStringLiteral("T%1").arg(m_receiptsAsked)),
                                           QStringLiteral("bn"), true};
            },
            [this](const QString &text, std::function<void()> useSystemDialog) {
                m_notices.append(text);
                m_action = std::move(useSystemDialog);
            });
        return state;
    }

private slots:
    void initTestCase()
    {
        // The notices are compared as English text, so the translator has to be in place before a
        // test runs.
        m_translator.loadLanguage("en", Translations::kDefaultDirectory);
        QCoreApplication::installTranslator(&m_translator);
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        m_backend->on("GET", "/customers", FakeResponse::json(QJsonArray{}));
        m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
        m_cart = std::make_unique<CartProvider>(m_prefs);
        // The restore finishes through the event loop, which this wait keeps running, so the
        // dialogs open on a settled cart.
        QTRY_VERIFY(m_cart->isDraftRestored());
    }

    // QtTest runs this before each data row too, so the counts in a row start from zero. The
    // service's answer is not reset; a test that prints through m_printing sets it first.
    void init()
    {
        m_printing.smart.clear();
        m_printing.dialogs.clear();
        m_printing.gate.reset();
        m_notices.clear();
        m_action = nullptr;
        m_receiptsAsked = 0;
    }

    void eachPressPrintsAndAFailureOffersTheDialog_data()
    {
        QTest::addColumn<int>("route");
        QTest::addColumn<int>("failure"); // -1: none
        QTest::addColumn<QString>("notice"); // empty: none shown
        QTest::newRow("direct") << int(ReceiptPrintRoute::direct) << -1 << QString();
        QTest::newRow("dialog") << int(ReceiptPrintRoute::systemDialog) << -1 << QString();
        QTest::newRow("printer off") << int(ReceiptPrintRoute::directFailed) << int(PrintFailureCode::connectFailed)
                                     << "Could not connect to the printer.";
        QTest::newRow("bluetooth refused") << int(ReceiptPrintRoute::directFailed)
                                           << int(PrintFailureCode::permissionDenied)
                                           << "Tillora is not allowed to use Bluetooth.";
        // A failed route without a code still has to tell the cashier something, so the general
        // text is expected.
        QTest::newRow("no failure given") << int(ReceiptPrintRoute::directFailed) << -1 << "Printing failed.";
    }

    void eachPressPrintsAndAFailureOffersTheDialog()
    {
        QFETCH(int, route);
        QFETCH(int, failure);
        QFETCH(QString, notice);
        m_printing.answer = routeOf(ReceiptPrintRoute(route),
                                    failure < 0 ? std::nullopt : std::optional(PrintFailureCode(failure)));
        auto state = openDialog();
        // The flow is a child of the dialog state, so it is deleted together with it.
        auto *flow = state->findChild<ReceiptPrintFlow *>();
        QVERIFY(flow);
        QSignalSpy finished(flow, &ReceiptPrintFlow::finished);

        // No busy state: two presses print twice, each with the receipt of its moment.
        emit state->printReceiptRequested();
        emit state->printReceiptRequested();
        // Results come back through the event loop; both must be in before the recorded calls and
        // notices are compared.
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(m_printing.smart.size(), 2);
        QCOMPARE(m_printing.smart[0].receipt, fixtureReceipt("T1"));
        QCOMPARE(m_printing.smart[1].receipt.receiptNumber, "T2");
        QCOMPARE(m_printing.smart[0].language, "bn");
        QVERIFY(m_printing.smart[0].openDrawer);
        QCOMPARE(finished[0][0].toInt(), route);

        if (notice.isEmpty()) {
            QVERIFY(m_notices.isEmpty());
            return;
        }
        QCOMPARE(m_notices, QStringList({notice, notice}));
        // The action opens the dialog for that same receipt, never a direct print again.
        QVERIFY(m_action);
        // The second notice replaced the first one's action, so this one belongs to the second
        // press and T2 is expected.
        m_action();
        QCOMPARE(m_printing.dialogs.size(), 1);
        QCOMPARE(m_printing.dialogs[0].receiptNumber, "T2");
        QCOMPARE(m_printing.smart.size(), 2);
    }

    void aResultAfterTheDialogClosedIsDropped()
    {
        m_printing.answer = routeOf(ReceiptPrintRoute::directFailed, PrintFailureCode::writeFailed);
        // The gate holds the service's answer back until the test completes it, which leaves time
        // to close the dialog in between.
        m_printing.gate = Completer<bool>();
        auto state = openDialog();
        emit state->printReceiptRequested();
        QTRY_COMPARE(m_printing.smart.size(), 1);
        // Here the state object stays alive and is merely closed; the second half deletes it.
        state->headerClose(); // the dialog goes away while the printer is still busy
        QVERIFY(!state->isOpen());
        m_printing.gate->complete(true);
        // A fixed wait, because QTRY_VERIFY on an empty list would pass at once, before the late
        // result had a chance to arrive.
        QTest::qWait(50);
        QVERIFY(m_notices.isEmpty());

        // The dialog destroyed while printing: the late answer reaches nobody.
        m_printing.gate = Completer<bool>();
        auto second = openDialog();
        emit second->printReceiptRequested();
        // The count runs on from the first half, since init() does not run within a test: one
        // earlier call plus this one.
        QTRY_COMPARE(m_printing.smart.size(), 2);
        second.reset();
        m_printing.gate->complete(true);
        QTest::qWait(50);
        QVERIFY(m_notices.isEmpty());
    }

    void withoutAPrintServiceTheFailureIsShown()
    {
        // A null service leaves nothing to print with, and the failure comes through the same
        // callback as a failed direct print.
        ReceiptPrintFlow flow(nullptr, [this](const QString &text, std::function<void()>) { m_notices.append(text); });
        flow.print({fixtureReceipt("T9"), QStringLiteral("en"), false});
        QTRY_COMPARE(m_notices, QStringList{"This printer cannot be reached on this device."});
    }
};

QTEST_MAIN(TestPaymentReceiptPrinting)
#include "test_payment_receipt_printing.moc"
