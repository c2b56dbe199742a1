/*
 * Turns a press of the dialog's print action into a print job: the source is asked for the receipt
 * at that moment, and what it gives goes on to the flow, while an empty answer is reported as an
 * error.
 */
#include "payment_receipt_printing.h"

#include "payment_modal_state.h"
#include "platform/error_reporter.h"

namespace tillora {

ReceiptPrintFlow *routeReceiptPrinting(PaymentModalState &state, ReceiptPrinting *printing,
                                       PaymentReceiptSource source, ReceiptPrintFlow::FailureNotice notice)
{
    auto *flow = new ReceiptPrintFlow(printing, std::move(notice), &state);
    // Both lambdas hold a guarded pointer: once the dialog is destroyed it reads as null, where a
    // captured reference would dangle.
    QPointer<PaymentModalState> dialog(&state);
    flow->setStillShown([dialog] { return dialog && dialog->isOpen(); });
    QObject::connect(&state, &PaymentModalState::printReceiptRequested, flow,
                     [dialog, flow, source = std::move(source)] {
                         if (!dialog || !source)
                             return;
                         std::optional<ReceiptPrintRequest> request = source(*dialog);
                         if (!request) {
                             ErrorReporter::report(QStringLiteral("No receipt to print"),
                                                   QStringLiteral("PaymentModal.print"));
                             return;
                         }
                         flow->print(std::move(*request));
                     });
    return flow;
}

} // namespace tillora
