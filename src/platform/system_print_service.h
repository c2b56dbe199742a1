#pragma once

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>

#include <QCoroTask>

#include <functional>

namespace tillora {

// The operating system's print service: its printers (CUPS queues here), printing a PDF to
// one of them, and the print dialog. The runner hands in the real one; tests a recording fake.
class SystemPrintService {
public:
    struct Printer {
        QString queue;       // what a profile stores as its address
        QString description; // shown as the device label
        bool operator==(const Printer &) const = default;
    };
    // Makes the PDF for the page format the user picked (margins ignored by the layout).
    using PdfLayout = std::function<QByteArray(const QPageLayout &format)>;

    virtual ~SystemPrintService() = default;

    virtual QCoro::Task<QList<Printer>> printers() = 0;
    // Prints without a dialog; answers whether the spooler took the job.
    virtual QCoro::Task<bool> printPdf(QString queue, QByteArray pdf, QString jobName) = 0;
    // Opens the print dialog; answers whether a job was sent (false: cancelled).
    virtual QCoro::Task<bool> openPrintDialog(PdfLayout layout, QString jobName) = 0;
};

} // namespace tillora
