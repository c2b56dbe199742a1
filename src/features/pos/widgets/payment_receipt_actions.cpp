/*
 * Turns a finished sale in the payment dialog into a printed receipt, a chat message or a jump to
 * the printer settings. The installer fills in the hooks its caller left empty, then attaches
 * handlers to the dialog's request signals. Those handlers read the sold snapshot, the signed-in
 * user and the active store when they run, not at installation. The plain functions above it shape
 * that data, so paper and message share one source but differ in how they treat a missing store or
 * the cash received.
 */
#include "payment_receipt_actions.h"

#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/services/translations.h"
#include "core/utils/messaging_links.h"
#include "core/widgets/app_snack_bar.h"
#include "payment_receipt_printing.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QPointer>

namespace tillora {

namespace {

// Only marks the key for translation; the lookup happens each time a notice is shown, so the label
// follows the language in use then.
const char *const kUseSystemDialogKey = QT_TR_NOOP("printers.useSystemDialog");
const QString kPrintedShopFallback = QStringLiteral("TILLORA");
const QString kPrintersPath = QStringLiteral("/settings/printers");

// Takes its arguments by value because the coroutine can outlive the signal handler that started
// it; references would dangle once it suspends.
QCoro::Task<void> openChatDetached(std::optional<QString> country, QString message, std::optional<QString> phone)
{
    QCoro::Task<bool> opening = openWhatsApp(std::move(country), std::move(message), std::move(phone));
    co_await std::move(opening); // a chat that cannot open shows nothing
}

} // namespace

// Empty without a session, without a chosen store, or when the chosen id matches none of the
// user's stores; callers treat the three cases alike.
std::optional<StoreInfo> activeStoreOf(const AuthProvider *auth)
{
    if (!auth || !auth->activeStoreId())
        return std::nullopt;
    for (const StoreInfo &store : auth->stores())
        if (store.id == *auth->activeStoreId())
            return store;
    return std::nullopt;
}

QString printedShopName(const std::optional<StoreInfo> &store)
{
    return store ? store->name : kPrintedShopFallback;
}

// Unlike the printed name, a missing store gives an empty string here, not the fixed fallback.
QString messageShopName(const std::optional<StoreInfo> &store)
{
    return store ? store->name : QString();
}

// Only a cash sale prints cash and change. With a total of 80 and 100 received it returns 100 and
// 20; a credit sale with 30 paid now has a cash amount in its snapshot, yet returns the default
// value.
PrintedCash printedCash(const QString &method, const PaymentModalState::ReceiptSnapshot &receipt)
{
    if (method != PaymentModalState::kCash || !receipt.cash)
        return {};
    return {receipt.cash, receipt.change};
}

ReceiptData paymentReceiptData(const PaymentModalState &state, const std::optional<StoreInfo> &store,
                               const std::optional<UserInfo> &user)
{
    // Amounts and lines come from the snapshot because the cart is already closed by the time a
    // receipt is wanted.
    const PaymentModalState::ReceiptSnapshot &sold = state.receipt();
    ReceiptData data;
    data.receiptNumber = state.receiptNumber();
    data.shopName = printedShopName(store);
    if (store) {
        data.address = store->address;
        data.phone = store->phone;
    }
    for (const PaymentModalState::ReceiptLine &line : sold.lines)
        data.items.append(ReceiptItem{line.name, line.quantity, line.unitPrice, line.listPrice});
    data.subtotal = sold.subtotal;
    data.discount = sold.discount;
    data.total = sold.total;
    data.paymentMethod = state.method();
    const PrintedCash cash = printedCash(state.method(), sold);
    data.cashReceived = cash.cashReceived;
    data.change = cash.change;
    data.dateText = state.receiptDate();
    data.taxMode = sold.taxMode;
    if (user && user->organizationTax) {
        data.taxLabel = user->organizationTax->label;
        data.taxIdLabel = user->organizationTax->idLabel;
        data.taxId = user->organizationTax->taxId;
    }
    data.taxBreakdown = sold.taxBreakdown;
    return data;
}

void installPaymentReceiptActions(PaymentModalState &state, AuthProvider *auth, PaymentReceiptDeps deps)
{
    // Defaults must be in place before the connections below, since the lambdas copy these hooks.
    if (!deps.language)
        deps.language = &Translations::currentLocale;
    if (!deps.notice) {
        deps.notice = [](const QString &text, std::function<void()> useSystemDialog) {
            AppSnackBar::instance().show(text, QCoreApplication::translate("tillora", kUseSystemDialogKey),
                                         std::move(useSystemDialog));
        };
    }
    if (!deps.openChat) {
        deps.openChat = [](std::optional<QString> country, QString message, std::optional<QString> phone) {
            runDetached(openChatDetached(std::move(country), std::move(message), std::move(phone)),
                        QStringLiteral("PaymentModal.send"));
        };
    }
    if (!deps.goWithReturn) {
        deps.goWithReturn = [](const QString &target) {
            if (Navigator *router = Navigator::shared())
                router->goWithReturn(target);
        };
    }

    // The handlers may run after the provider is gone; the guarded pointer then reads null and the
    // receipt is built without store or user.
    QPointer<AuthProvider> session(auth);
    const std::function<QString()> language = deps.language;
    routeReceiptPrinting(
        state, deps.printing,
        [session, language](const PaymentModalState &dialog) -> std::optional<ReceiptPrintRequest> {
            const std::optional<UserInfo> user = session ? session->user() : std::nullopt;
            return ReceiptPrintRequest{paymentReceiptData(dialog, activeStoreOf(session.data()), user), language(),
                                       dialog.method() == PaymentModalState::kCash};
        },
        deps.notice);

    QPointer<PaymentModalState> dialog(&state);
    QObject::connect(&state, &PaymentModalState::sendReceiptRequested, &state,
                     [dialog, session, language, openChat = deps.openChat] {
                         if (!dialog)
                             return;
                         const QString message =
                             receiptMessage(language(), dialog->receiptNumber(),
                                            messageShopName(activeStoreOf(session.data())), dialog->receiptTotal());
                         // Stays empty when the sale has no selected customer, so the chat is
                         // opened without a recipient number.
                         std::optional<QString> phone;
                         if (dialog->selectedCustomer())
                             phone = dialog->selectedCustomer()->phone;
                         openChat(dialog->shopCountry(), message, phone);
                     });
    // The flow closes itself right after asking: queued, so the dialog is closed before the
    // printers page opens (and can lead back here).
    QObject::connect(
        &state, &PaymentModalState::printerSetupRequested, &state, [go = deps.goWithReturn] { go(kPrintersPath); },
        Qt::QueuedConnection);
}

} // namespace tillora
