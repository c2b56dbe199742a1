/*
 * Lists print queues and delivers PDFs, either straight to a named queue or after a print dialog.
 * openPrintDialog() awaits the user's choice, has the layout callback produce a PDF for the chosen
 * page, and gives it to deliver(), which writes a file or calls the spooler. The spooler and the
 * dialog runner are stored functions, by default spoolWithCups() and runQtPrintDialog(). Failure
 * and cancellation both come back as false.
 */
#include "qt_system_print_service.h"

#include "platform/error_reporter.h"

#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <QCoroSignal>

#include <cups/cups.h>

#include <memory>

namespace tillora {

namespace {

QCoro::Task<bool> runQtPrintDialog(QPrinter &printer)
{
    // Opened window-modal without a nested event loop, so timers, sync and the UI keep running
    // while the cashier picks a printer.
    auto dialog = std::make_unique<QPrintDialog>(&printer);
    dialog->setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog->setWindowTitle(printer.docName());
    QPointer<QPrintDialog> guard(dialog.get());
    dialog->open();
    auto finished = qCoro(dialog.get(), &QDialog::finished);
    const int result = co_await finished;
    co_return guard && result == QDialog::Accepted;
}

} // namespace

QtSystemPrintService::QtSystemPrintService() : QtSystemPrintService(&spoolWithCups, &runQtPrintDialog)
{
}

QtSystemPrintService::QtSystemPrintService(Spooler spooler, DialogRunner dialog)
    : m_spooler(std::move(spooler)), m_dialog(std::move(dialog))
{
}

QCoro::Task<QList<SystemPrintService::Printer>> QtSystemPrintService::printers()
{
    QList<Printer> list;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        const QString queue = info.printerName();
        if (queue.isEmpty())
            continue;
        const QString description = info.description().trimmed();
        // Without a description the queue name doubles as the label.
        list.append({queue, description.isEmpty() ? queue : description});
    }
    co_return list;
}

QCoro::Task<bool> QtSystemPrintService::printPdf(QString queue, QByteArray pdf, QString jobName)
{
    // A blank queue name or an empty PDF is refused before the spooler is called.
    if (queue.trimmed().isEmpty() || pdf.isEmpty())
        co_return false;
    co_return m_spooler(queue, pdf, jobName, 1);
}

QCoro::Task<bool> QtSystemPrintService::openPrintDialog(PdfLayout layout, QString jobName)
{
    // Owned by this coroutine, so the reference given to the dialog runner stays valid across the
    // wait. The name is set first because the default dialog takes its title from it.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    QCoro::Task<bool> asking = m_dialog(*printer);
    if (!co_await std::move(asking))
        co_return false; // cancelled: nothing printed, nothing to report
    // The layout sets the margins to 0 itself; the page size and orientation are the user's.
    const QByteArray pdf = layout(printer->pageLayout());
    co_return deliver(*printer, pdf);
}

bool QtSystemPrintService::deliver(QPrinter &printer, const QByteArray &pdf) const
{
    if (pdf.isEmpty())
        return false;
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // "Print to file": the same PDF, written where the user chose.
        const QString path = printer.outputFileName();
        // QSaveFile replaces the target only on commit(), so a failed or short write leaves an
        // existing file as it was.
        QSaveFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            return false;
        return file.commit();
    }
    // A copy count below 1 is sent as 1.
    return m_spooler(printer.printerName(), pdf, printer.docName(), std::max(1, printer.copyCount()));
}

bool QtSystemPrintService::spoolWithCups(const QString &queue, const QByteArray &pdf, const QString &jobName,
                                         int copies)
{
    const QByteArray destination = queue.toUtf8();
    const QByteArray title = jobName.toUtf8();
    cups_option_t *options = nullptr;
    int optionCount = 0;
    // cupsAddOption() copies the strings, so the temporary number may go right after the call; the
    // list itself is freed below on success and failure alike.
    optionCount = cupsAddOption("copies", QByteArray::number(std::max(1, copies)).constData(), optionCount, &options);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, destination.constData(), title.constData(), optionCount, options);
    bool taken = false;
    if (job > 0) {
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, destination.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1) ==
            HTTP_STATUS_CONTINUE) {
            // The result is kept rather than returned at once, because the started document must
            // still be finished. The job counts as taken only if both the write and the finish
            // succeed.
            const bool written =
                cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData(), size_t(pdf.size())) == HTTP_STATUS_CONTINUE;
            taken = cupsFinishDocument(CUPS_HTTP_DEFAULT, destination.constData()) == IPP_STATUS_OK && written;
        }
        // The job already exists in the queue here, so an incomplete document is cancelled instead
        // of being left behind. If creation failed there is nothing to cancel.
        if (!taken)
            cupsCancelJob2(CUPS_HTTP_DEFAULT, destination.constData(), job, 0);
    }
    cupsFreeOptions(optionCount, options);
    if (!taken)
        ErrorReporter::report(QStringLiteral("The print spooler refused the job: %1").arg(QString::fromUtf8(cupsLastErrorString())),
                              QStringLiteral("printing"));
    return taken;
}

} // namespace tillora
