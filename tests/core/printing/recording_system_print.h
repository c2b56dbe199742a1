#pragma once

// The operating system's printers and print dialog as the code that prints sees them: the
// queues it lists, the PDF jobs sent straight to a queue, and the dialogs opened.

#include "platform/system_print_service.h"

#include <QByteArray>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

namespace tillora::testing {

class RecordingSystemPrint final : public SystemPrintService {
public:
    struct Job {
        QString queue;
        QByteArray pdf;
        QString name;
    };
    QList<Printer> listed;  // what printers() answers
    QList<Job> jobs;
    QStringList dialogs;    // the job names of the dialogs opened
    QByteArray dialogPdf;   // the last dialog's PDF, laid out for the A4 sheet it asked for
    bool accept = true;     // whether a queue takes a job

    QCoro::Task<QList<Printer>> printers() override
    {
        const QList<Printer> answer = listed;
        co_return answer;
    }
    QCoro::Task<bool> printPdf(QString queue, QByteArray pdf, QString jobName) override
    {
        jobs.append({queue, pdf, jobName});
        const bool taken = accept;
        co_return taken;
    }
    QCoro::Task<bool> openPrintDialog(PdfLayout layout, QString jobName) override
    {
        dialogs.append(jobName);
        dialogPdf = layout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20)));
        co_return true;
    }
};

} // namespace tillora::testing
