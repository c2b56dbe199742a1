#pragma once

#include "domain/product.h"
#include "features/inventory/widgets/adjust_inventory_result.h"
#include "features/pos/widgets/payment_modal_state.h"

#include <QString>

#include <QCoroTask>

#include <optional>

class QObject;

namespace tillora {

class CartProvider;

// What the loose-good numpad is opened with: the name and unit shown, the stock the entry is
// compared against, the unit price of the live amount and, when a cart line is edited, its
// quantity.
struct NumpadRequest {
    QString productName;
    QString unit;
    double stock = 0;
    double unitPrice = 0;
    std::optional<double> initialQuantity;
};

// A confirmed quick sale: 0 < amount <= 9 999 999; the note trimmed and never empty.
struct QuickSaleResult {
    double amount = 0;
    std::optional<QString> note;

    bool operator==(const QuickSaleResult &) const = default;
};

// Everything the sale screen opens over itself. Each call answers when what it opened has
// closed; the screen checks afterwards that it is still there. The app's presenter shows the
// views in the screen's window; tests answer with doubles.
class PosScreenPresenter {
public:
    virtual ~PosScreenPresenter() = default;

    // The confirmed quantity, or none when closed without confirming.
    virtual QCoro::Task<std::optional<double>> showNumpad(NumpadRequest request) = 0;
    virtual QCoro::Task<std::optional<QuickSaleResult>> showQuickSale() = 0;
    // true: an expense was saved; none: closed otherwise.
    virtual QCoro::Task<std::optional<bool>> showQuickExpense() = 0;
    // The due-payment sheet, without a preset customer.
    virtual QCoro::Task<void> showReceivePayment() = 0;
    virtual QCoro::Task<AdjustInventoryResult> showAdjustInventory(Product product) = 0;
    // The checkout dialog over the screen's cart; answers when the dialog has closed. The cart
    // outlives the call.
    virtual QCoro::Task<void> showPayment(CartProvider *cart, PaymentModalState::Options options) = 0;
};

// The app's presenter: opens the sheets and dialogs in the window that holds `anchor`.
class QmlPosScreenPresenter final : public PosScreenPresenter {
public:
    explicit QmlPosScreenPresenter(QObject *anchor) : m_anchor(anchor) {}

    QCoro::Task<std::optional<double>> showNumpad(NumpadRequest request) override;
    QCoro::Task<std::optional<QuickSaleResult>> showQuickSale() override;
    QCoro::Task<std::optional<bool>> showQuickExpense() override;
    QCoro::Task<void> showReceivePayment() override;
    QCoro::Task<AdjustInventoryResult> showAdjustInventory(Product product) override;
    QCoro::Task<void> showPayment(CartProvider *cart, PaymentModalState::Options options) override;

    void setAnchor(QObject *anchor) { m_anchor = anchor; }

private:
    QPointer<QObject> m_anchor;
};

} // namespace tillora
