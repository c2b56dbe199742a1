#include "receipt_print_flow.h"

#include "core/widgets/app_toast.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>

namespace tillora {

ReceiptPrintFlow::ReceiptPrintFlow(ReceiptPrinting *printing, FailureNotice notice, QObject *parent)
    : QObject(parent), m_printing(printing), m_notice(std::move(notice))
{
    if (!m_notice) {
        m_notice = [](const QString &text, const std::function<void()> &) { AppToast::instance().error(text); };
    }
}

QString ReceiptPrintFlow::failureText(const PrintFailure &failure)
{
    return QCoreApplication::translate("tillora", failure.i18nKey().toUtf8().constData());
}

QCoro::Task<ReceiptPrintResult> ReceiptPrintFlow::run(ReceiptPrintRequest request)
{
    QPointer<ReceiptPrintFlow> self(this);
    ReceiptPrintResult result;
    if (!m_printing) {
        result.route = ReceiptPrintRoute::directFailed;
        result.failure = PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no print service"));
    } else {
        QCoro::Task<ReceiptPrintResult> printing =
            m_printing->printReceiptSmart(request.receipt, request.language, request.openDrawer);
        result = co_await std::move(printing);
    }
    if (!self || !self->stillShown())
        co_return result; // the screen moved on: nothing to show
    if (result.route == ReceiptPrintRoute::directFailed) {
        const PrintFailure failure = result.failure.value_or(PrintFailure(PrintFailureCode::unknown));
        // The notice may outlive the screen (the payment dialog's snack bar stays after a new
        // sale starts), so its action holds the print service, not the flow.
        ReceiptPrinting *printing = self->m_printing;
        self->m_notice(failureText(failure), [printing, request] { printWithDialog(printing, request); });
    }
    emit self->finished(int(result.route));
    co_return result;
}

QCoro::Task<void> ReceiptPrintFlow::runDetached(ReceiptPrintRequest request)
{
    QCoro::Task<ReceiptPrintResult> printing = run(std::move(request));
    co_await std::move(printing);
}

void ReceiptPrintFlow::print(ReceiptPrintRequest request)
{
    tillora::runDetached(runDetached(std::move(request)), QStringLiteral("ReceiptPrintFlow.print"));
}

void ReceiptPrintFlow::printWithDialog(ReceiptPrintRequest request)
{
    printWithDialog(m_printing, std::move(request));
}

void ReceiptPrintFlow::printWithDialog(ReceiptPrinting *printing, ReceiptPrintRequest request)
{
    if (!printing) {
        ErrorReporter::report(QStringLiteral("No print service for the print dialog"),
                              QStringLiteral("ReceiptPrintFlow.dialog"));
        return;
    }
    tillora::runDetached(printing->printReceipt(std::move(request.receipt), std::move(request.language)),
                         QStringLiteral("ReceiptPrintFlow.dialog"));
}

} // namespace tillora
