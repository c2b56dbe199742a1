#pragma once

#include "platform/system_print_service.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace tillora {

// The operating system's print service on Linux: CUPS queues listed through Qt's print
// support, PDF jobs handed to the CUPS spooler as they are (it renders PDF itself), and
// Qt's print dialog, whose chosen printer and page format decide the PDF that is sent.
class QtSystemPrintService final : public SystemPrintService {
public:
    // Sends a PDF to a queue: answers whether the spooler took it. Replaceable so the dialog
    // path can be checked without a print server.
    using Spooler = std::function<bool(const QString &queue, const QByteArray &pdf, const QString &jobName,
                                       int copies)>;
    // Shows the dialog for the printer and answers whether the user confirmed it; replaceable
    // for the same reason. The default opens QPrintDialog without blocking the event loop.
    using DialogRunner = std::function<QCoro::Task<bool>(QPrinter &printer)>;

    QtSystemPrintService();
    explicit QtSystemPrintService(Spooler spooler, DialogRunner dialog);

    QCoro::Task<QList<Printer>> printers() override;
    QCoro::Task<bool> printPdf(QString queue, QByteArray pdf, QString jobName) override;
    QCoro::Task<bool> openPrintDialog(PdfLayout layout, QString jobName) override;

    // What the dialog's printer receives: a file when "print to file" was chosen, else the
    // spooler with the chosen queue and copies. Answers whether the job was taken.
    bool deliver(QPrinter &printer, const QByteArray &pdf) const;

    // Hands a PDF to the CUPS spooler under a job name (no shell, no temporary file).
    static bool spoolWithCups(const QString &queue, const QByteArray &pdf, const QString &jobName, int copies);

private:
    Spooler m_spooler;
    DialogRunner m_dialog;
};

} // namespace tillora
