#pragma once

#include "receipt_printing.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace tillora {

// One receipt to print from a screen: the receipt, the language it is printed in, and whether
// the cash drawer opens with it (only the payment screen asks, for cash sales).
struct ReceiptPrintRequest {
    ReceiptData receipt;
    QString language;
    bool openDrawer = false;
};

// A screen's receipt printing: each request goes to printReceiptSmart; a failed direct print
// is shown with the failure's text and an action that opens the print dialog for the same
// receipt. There is no busy state: each request prints again. A result that arrives after the
// screen stopped showing it (or after the flow is gone) is dropped.
class ReceiptPrintFlow : public QObject {
    Q_OBJECT

public:
    // Shows a failed direct print: the translated failure text, and the action that opens the
    // print dialog for the same receipt. The payment dialog's persistent snack bar is one.
    using FailureNotice = std::function<void(const QString &text, std::function<void()> useSystemDialog)>;

    // printing: the print service (or a double); null prints nothing and shows "unavailable".
    // notice: null shows an error toast without the action.
    ReceiptPrintFlow(ReceiptPrinting *printing, FailureNotice notice, QObject *parent = nullptr);

    // Whether the screen still shows the receipt (default: always, while the flow exists).
    void setStillShown(std::function<bool()> stillShown) { m_stillShown = std::move(stillShown); }

    // Starts printing from a button, a key or a signal; never throws.
    void print(ReceiptPrintRequest request);
    // The same, awaited: answers the route taken.
    QCoro::Task<ReceiptPrintResult> run(ReceiptPrintRequest request);
    // The notice's action: the print dialog for the receipt, whatever printer is set up.
    void printWithDialog(ReceiptPrintRequest request);
    static void printWithDialog(ReceiptPrinting *printing, ReceiptPrintRequest request);

    // The text a failure is shown with: the translation of "printers.err." + its code's name.
    static QString failureText(const PrintFailure &failure);

signals:
    // After each request, with the route it took (ReceiptPrintRoute), while still shown.
    void finished(int route);

private:
    QCoro::Task<void> runDetached(ReceiptPrintRequest request);
    bool stillShown() const { return !m_stillShown || m_stillShown(); }

    ReceiptPrinting *m_printing;
    FailureNotice m_notice;
    std::function<bool()> m_stillShown;
};

} // namespace tillora
