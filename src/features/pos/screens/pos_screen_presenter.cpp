/*
 * Opens the sale screen's popups and turns each into a coroutine that finishes when the popup is
 * answered or goes away. For the numpad, quick sale, quick expense and payment, a state object is
 * created, its completer is tied to the state's destruction, and openView hands the state to a QML
 * view. The view then owns the state, so closing the popup deletes both and releases a waiting
 * coroutine. Receiving a payment and adjusting inventory are passed on to their own helpers
 * instead. The connections must be made before openView, which deletes the state when it fails.
 */
#include "pos_screen_presenter.h"

#include "core/network/api_client.h"
#include "core/printing/print_service.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/sync/sale_submitter.h"
#include "core/utils/shop_time.h"
#include "features/customers/widgets/receive_payment_state.h"
#include "features/inventory/widgets/adjust_inventory_modal.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/numpad_state.h"
#include "features/pos/widgets/payment_receipt_actions.h"
#include "features/pos/widgets/quick_expense_state.h"
#include "features/pos/widgets/quick_sale_state.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace tillora {

namespace {

// Opens the view (a popup of this module) over the window of anchor with the state as its
// "state"; the state then lives as long as the view, which deletes itself once it has closed.
// False when there is no window or the view cannot be made: the state is deleted then.
bool openView(QObject *anchor, const QString &path, QObject *state)
{
    // Both are needed: the window to show the popup in, and the engine to build it with.
    QQuickWindow *window = windowOf(anchor);
    QQmlEngine *engine = anchor ? qmlEngine(anchor) : nullptr;
    if (!window || !engine) {
        ErrorReporter::report(QStringLiteral("No window to open %1 in").arg(path), QStringLiteral("PosScreen"));
        // The caller has given up the state by now, so it has to be freed on each failing path.
        delete state;
        return false;
    }
    // Keeps the engine's garbage collector from deleting the state while the view uses it.
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tillora/") + path));
    // The initial properties are set before the view's bindings are first evaluated, so they can
    // rely on the state. The parent given here is the visual one, not the QObject parent that
    // decides lifetime.
    QObject *view = component.createWithInitialProperties({{QStringLiteral("state"), QVariant::fromValue(state)},
                                                           {QStringLiteral("parent"),
                                                            QVariant::fromValue(window->contentItem())}});
    if (!view) {
        ErrorReporter::report(component.errorString(), QStringLiteral("PosScreen"));
        delete state;
        return false;
    }
    // Ownership forms a chain: the window owns the view and the view owns the state. Closing the
    // popup or destroying the window therefore ends with the state's destroyed signal.
    state->setParent(view);
    view->setParent(window);
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    // The view's type comes from QML, so its signal and its open method are reached by name. The
    // connection is made before opening, so an early close is not missed.
    QObject::connect(view, SIGNAL(closed()), view, SLOT(deleteLater()));
    QMetaObject::invokeMethod(view, "open");
    return true;
}

} // namespace

// Returns the quantity entered, or nullopt when the popup is dismissed or cannot be opened.
QCoro::Task<std::optional<double>> QmlPosScreenPresenter::showNumpad(NumpadRequest request)
{
    auto *state = new NumpadState(NumpadState::Input{request.productName, request.unit, request.stock,
                                                     request.unitPrice, request.initialQuantity, interfaceLanguage()});
    // The completer is copied out of the state, since the state may be gone by the time the
    // coroutine resumes. Destruction also follows a normal answer, so the first completion has to
    // be the one that counts.
    Completer<std::optional<double>> answer = state->result();
    // The view going away unanswered is a dismissal.
    QObject::connect(state, &QObject::destroyed, [answer]() mutable { answer.complete(std::nullopt); });
    // On false the state is already deleted and must not be touched again.
    if (!openView(m_anchor, QStringLiteral("features/pos/widgets/SmartNumpadModal.qml"), state))
        co_return std::nullopt;
    const std::optional<double> quantity = co_await answer;
    co_return quantity;
}

QCoro::Task<std::optional<QuickSaleResult>> QmlPosScreenPresenter::showQuickSale()
{
    auto *state = new QuickSaleState(interfaceLanguage());
    Completer<std::optional<QuickSaleResult>> answer = state->result();
    // As with the numpad, closing the sheet without a result ends the wait with nullopt.
    QObject::connect(state, &QObject::destroyed, [answer]() mutable { answer.complete(std::nullopt); });
    if (!openView(m_anchor, QStringLiteral("features/pos/widgets/QuickSaleSheet.qml"), state))
        co_return std::nullopt;
    const std::optional<QuickSaleResult> result = co_await answer;
    co_return result;
}

QCoro::Task<std::optional<bool>> QmlPosScreenPresenter::showQuickExpense()
{
    // The shop's time zone is read once, when the sheet opens, and stays fixed for that sheet.
    const QString zone = signedInShopZone();
    auto *state = new QuickExpenseState(createQuickExpenseBackend(), zone, interfaceLanguage(), {});
    Completer<std::optional<bool>> answer = state->result();
    QObject::connect(state, &QObject::destroyed, [answer]() mutable { answer.complete(std::nullopt); });
    if (!openView(m_anchor, QStringLiteral("features/pos/widgets/QuickExpenseSheet.qml"), state))
        co_return std::nullopt;
    const std::optional<bool> saved = co_await answer;
    co_return saved;
}

QCoro::Task<void> QmlPosScreenPresenter::showReceivePayment()
{
    // No customer chosen yet: the sheet starts on its customer picker.
    QCoro::Task<std::optional<bool>> sheet = showReceivePaymentSheet(m_anchor.data(), std::nullopt);
    // Whether a payment was saved is not passed on; the caller only learns that the sheet has
    // finished.
    co_await sheet;
}

// The product is taken by value, so the coroutine holds its own copy and can move it into the
// modal.
QCoro::Task<AdjustInventoryResult> QmlPosScreenPresenter::showAdjustInventory(Product product)
{
    QCoro::Task<AdjustInventoryResult> modal = showAdjustInventoryModal(m_anchor.data(), std::move(product));
    const AdjustInventoryResult result = co_await std::move(modal);
    co_return result;
}

QCoro::Task<void> QmlPosScreenPresenter::showPayment(CartProvider *cart, PaymentModalState::Options options)
{
    // The cart is dereferenced just below, so a null one ends the call before anything is created.
    if (!cart)
        co_return;
    auto *state = new PaymentModalState(*cart, AuthProvider::shared(), SaleSubmitter::shared(), ApiClient::client(),
                                        std::move(options));
    PaymentReceiptDeps receiptDeps;
    receiptDeps.printing = PrintService::shared();
    // The receipt actions are installed before the view exists, so they are in place when it first
    // reads the state.
    installPaymentReceiptActions(*state, AuthProvider::shared(), std::move(receiptDeps));
    Completer<bool> closed;
    // Either signal ends the wait: closed is the normal way, destroyed covers a view that goes
    // away without it. The value true carries no outcome of the payment.
    QObject::connect(state, &PaymentModalState::closed, [closed]() mutable { closed.complete(true); });
    QObject::connect(state, &QObject::destroyed, [closed]() mutable { closed.complete(true); });
    if (!openView(m_anchor, QStringLiteral("features/pos/widgets/PaymentDialog.qml"), state))
        co_return;
    co_await closed;
}

} // namespace tillora
