#pragma once

#include "print_failure.h"
#include "printable_receipt.h"
#include "printer_profile.h"
#include "raw_printer_transport.h"
#include "receipt_data.h"
#include "receipt_printing.h"

#include "platform/system_print_service.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class ChannelRegistry;
class MonoBitmap;
class PrinterPrefs;

// Turns a print request for a profile into a job and sends it: receipts as ESC/POS around a
// 1-bit picture, labels as TSPL, system printers as a PDF through the print service. Holds no
// job state; calls are independent.
class PrintService final : public ReceiptPrinting {
public:
    using TransportFactory = std::function<std::unique_ptr<RawPrinterTransport>(const PrinterProfile &)>;
    using Rasteriser = std::function<ReceiptRaster(const ReceiptData &, const QString &language, int dots)>;

    // system: null makes every system path fail unavailable. channels: null is the
    // process-wide registry.
    PrintService(PrinterPrefs *prefs, SystemPrintService *system, ChannelRegistry *channels);

    void setTransportFactory(TransportFactory factory) { m_transportFactory = std::move(factory); }
    void setRasteriser(Rasteriser rasteriser) { m_rasteriser = std::move(rasteriser); }

    static int printerDots(const PrinterProfile &profile);

    QCoro::Task<void> printReceiptTo(PrinterProfile profile, ReceiptData receipt, QString language, bool openDrawer);
    QCoro::Task<void> printReceiptTo(PrinterProfile profile, ReceiptData receipt, QString language);
    static QByteArray buildReceiptJob(const PrinterProfile &profile, const MonoBitmap &bitmap, bool openDrawer);

    // `language` is the interface language: Arabic script prints in Nastaliq for "ur", as on receipts.
    QCoro::Task<void> printLabelTo(PrinterProfile profile, QString barcode, QString name,
                                   std::optional<QString> priceText, std::optional<QString> shopName,
                                   QString language = {});
    QCoro::Task<void> printLabelTo(PrinterProfile profile, QString barcode, QString name);
    static QByteArray buildLabelJob(const PrinterProfile &profile, const MonoBitmap &bitmap);

    QCoro::Task<void> printTestTo(PrinterProfile profile, QString language);
    // The test page's receipt, at the clock's now.
    static ReceiptData testReceipt();

    // The operating system's printers, in its order, for the set-up wizard's system picker
    // (fails unavailable without a print service).
    QCoro::Task<QList<SystemPrintService::Printer>> systemPrinters();

    // Opens the print dialog for a receipt (fails unavailable without a print service).
    QCoro::Task<void> printReceipt(ReceiptData receipt, QString language) override;
    // Default printer when there is one, else the dialog. Never throws.
    QCoro::Task<ReceiptPrintResult> printReceiptSmart(ReceiptData receipt, QString language,
                                                      bool openDrawer) override;
    QCoro::Task<ReceiptPrintResult> printReceiptSmart(ReceiptData receipt, QString language);

    // The transport a profile's jobs go through (fails invalidProfile for a bad address or
    // the system transport).
    std::unique_ptr<RawPrinterTransport> defaultTransport(const PrinterProfile &profile) const;

    // The system print service it was made with (null: none), for views that open the print
    // dialog themselves.
    SystemPrintService *systemPrintService() const { return m_system; }

    static PrintService *shared();
    static void setShared(PrintService *service);

private:
    QCoro::Task<void> sendTo(PrinterProfile profile, QByteArray job);
    QCoro::Task<void> printPdfToSystem(PrinterProfile profile, ReceiptPdfLayout layout, QString jobName);

    PrinterPrefs *m_prefs;
    SystemPrintService *m_system;
    ChannelRegistry *m_channels;
    TransportFactory m_transportFactory;
    Rasteriser m_rasteriser;
};

} // namespace tillora
