#pragma once

#include "print_failure.h"
#include "printer_profile.h"
#include "receipt_data.h"

#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

enum class ReceiptPrintRoute { direct, directFailed, systemDialog };

struct ReceiptPrintResult {
    ReceiptPrintRoute route = ReceiptPrintRoute::systemDialog;
    std::optional<PrinterProfile> profile;
    std::optional<PrintFailure> failure; // directFailed only
};

// How the payment and sale-detail screens print a receipt: the print service is the real one,
// tests hand in a recording double.
class ReceiptPrinting {
public:
    virtual ~ReceiptPrinting() = default;

    // On the default receipt printer, else through the print dialog. Never throws.
    virtual QCoro::Task<ReceiptPrintResult> printReceiptSmart(ReceiptData receipt, QString language,
                                                              bool openDrawer) = 0;
    // Opens the print dialog for the receipt.
    virtual QCoro::Task<void> printReceipt(ReceiptData receipt, QString language) = 0;
};

} // namespace tillora
