#pragma once

#include "core/printing/receipt_printing.h"
#include "platform/completer.h"

#include <QList>

#include <optional>

namespace tillora::testing {

// Records what would have been printed and answers a scripted route, optionally only once
// released (a printer that takes its time).
class RecordingReceiptPrinting final : public ReceiptPrinting {
public:
    struct Smart {
        ReceiptData receipt;
        QString language;
        bool openDrawer = false;
    };
    QList<Smart> smart;
    QList<ReceiptData> dialogs;
    ReceiptPrintResult answer;
    std::optional<Completer<bool>> gate;

    QCoro::Task<ReceiptPrintResult> printReceiptSmart(ReceiptData receipt, QString language, bool openDrawer) override
    {
        smart.append({receipt, language, openDrawer});
        const ReceiptPrintResult result = answer;
        if (gate) {
            const Completer<bool> waiting = *gate;
            co_await waiting;
        }
        co_return result;
    }
    QCoro::Task<void> printReceipt(ReceiptData receipt, QString) override
    {
        dialogs.append(receipt);
        co_return;
    }
};

} // namespace tillora::testing
