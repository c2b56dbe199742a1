#pragma once

#include "core/printing/receipt_print_flow.h"

#include <functional>
#include <optional>

namespace tillora {

class PaymentModalState;

// Where the payment dialog's receipt comes from: the sale side builds it from the dialog's
// sold cart at the moment of the press (its receipt number may have changed since the sale
// from provisional to the server's). Nothing: there is nothing to print.
using PaymentReceiptSource = std::function<std::optional<ReceiptPrintRequest>(const PaymentModalState &state)>;

// Sends the dialog's print action (printReceiptRequested) through printReceiptSmart, for as
// long as the dialog lives; the flow becomes the dialog's child. A result that arrives after
// the dialog closed is dropped. Answers the flow, so its failure notice can be set.
ReceiptPrintFlow *routeReceiptPrinting(PaymentModalState &state, ReceiptPrinting *printing,
                                       PaymentReceiptSource source, ReceiptPrintFlow::FailureNotice notice);

} // namespace tillora
