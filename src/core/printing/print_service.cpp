/*
 * Routes receipts, labels and test pages to a printer. A receipt for a system printer goes out as
 * a PDF through the print service; other jobs are encoded as printer commands and sent over a
 * transport made by the factory. printReceiptSmart sits on top, choosing between the default
 * printer and the print dialog and turning failures into a result. Elsewhere failures travel as
 * exceptions that reach the caller when it awaits the task. Coroutine arguments are taken by
 * value, so they stay valid while a job is suspended.
 */
#include "print_service.h"

#include "domain/clock.h"
#include "escpos_encoder.h"
#include "label_renderer.h"
#include "mono_bitmap.h"
#include "network_printer_transport.h"
#include "platform/error_reporter.h"
#include "platform/system_print_service.h"
#include "printer_channels.h"
#include "printer_prefs.h"

namespace tillora {

namespace {
// Not owned: whoever calls setShared keeps the service alive and clears the pointer before
// destroying it.
PrintService *sharedService = nullptr;

const QString kAppName = QStringLiteral("Tillora");
const QString kTestLabelBarcode = QStringLiteral("2000000000015");
} // namespace

// The default factory captures this, so it is valid only while this object lives. Both it and the
// rasteriser can be replaced through their setters.
PrintService::PrintService(PrinterPrefs *prefs, SystemPrintService *system, ChannelRegistry *channels)
    : m_prefs(prefs), m_system(system), m_channels(channels),
      m_transportFactory([this](const PrinterProfile &profile) { return defaultTransport(profile); }),
      m_rasteriser(&renderReceiptRaster)
{
}

int PrintService::printerDots(const PrinterProfile &profile)
{
    // Labels count 8 dots to the millimetre, so 50 mm gives 400. Receipts know two widths: 80 mm
    // gives 576, while 58 mm and anything narrower give 384.
    if (profile.role == PrinterRole::label)
        return profile.paperWidthMm * 8;
    return profile.paperWidthMm > 58 ? 576 : 384;
}

std::unique_ptr<RawPrinterTransport> PrintService::defaultTransport(const PrinterProfile &profile) const
{
    switch (profile.transport) {
    case PrinterTransportType::network: {
        const auto address = parseNetworkAddress(profile.address);
        if (!address)
            throw PrintFailure(PrintFailureCode::invalidProfile, QStringLiteral("bad address ") + profile.address);
        return std::make_unique<NetworkPrinterTransport>(address->host, address->port);
    }
    case PrinterTransportType::bluetooth:
        return std::make_unique<BluetoothPrinterTransport>(profile.address, BluetoothPrinting(m_channels));
    case PrinterTransportType::usb:
        return std::make_unique<UsbPrinterTransport>(profile.address, UsbPrinting(m_channels));
    case PrinterTransportType::system:
        break;
    }
    // Reached by the system transport, which takes documents rather than raw bytes.
    throw PrintFailure(PrintFailureCode::invalidProfile, QStringLiteral("system transport has no raw pipe"));
}

QByteArray PrintService::buildReceiptJob(const PrinterProfile &profile, const MonoBitmap &bitmap, bool openDrawer)
{
    EscPosEncoder encoder;
    encoder.init();
    encoder.alignLeft();
    // The pulse needs both the caller's request and a profile that allows it; either one alone
    // leaves the drawer shut.
    if (openDrawer && profile.drawerKick)
        encoder.drawerPulse(); // the drawer opens before the receipt prints
    encoder.raster(bitmap);
    // Fed before the cut, because the cutter sits beyond the print head and would otherwise go
    // through the last printed lines.
    encoder.feed(profile.feedLines);
    if (profile.autoCut)
        encoder.cutPartial();
    return encoder.build();
}

QByteArray PrintService::buildLabelJob(const PrinterProfile &profile, const MonoBitmap &bitmap)
{
    TsplEncoder encoder;
    encoder.setup(profile.labelHeightMm, profile.paperWidthMm);
    // Clears the printer's image buffer, so nothing of an earlier label shows under this one; the
    // bitmap must follow it, and print() comes last.
    encoder.cls();
    encoder.bitmap(bitmap);
    encoder.print();
    return encoder.build();
}

QCoro::Task<void> PrintService::sendTo(PrinterProfile profile, QByteArray job)
{
    // Held in the coroutine's frame until the send is finished, so the transport outlives the work
    // it does.
    std::unique_ptr<RawPrinterTransport> transport = m_transportFactory(profile);
    QCoro::Task<void> sending = transport->send(std::move(job));
    co_await std::move(sending);
}

QCoro::Task<void> PrintService::printPdfToSystem(PrinterProfile profile, ReceiptPdfLayout layout, QString jobName)
{
    if (!m_system)
        throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no print service"));
    // An 80 mm roll: the layout's page has no margins, so nothing is added on the printer.
    QByteArray pdf = layout.pdf(ReceiptPdfLayout::kMaxContentPt, std::nullopt);
    QCoro::Task<bool> printing = m_system->printPdf(profile.address, std::move(pdf), jobName);
    // A false answer becomes an exception here, so callers have a single way to learn of failure.
    if (!co_await std::move(printing))
        throw PrintFailure(PrintFailureCode::writeFailed, QStringLiteral("spooler refused"));
}

QCoro::Task<void> PrintService::printReceiptTo(PrinterProfile profile, ReceiptData receipt, QString language,
                                               bool openDrawer)
{
    // The PDF route carries no printer commands, so openDrawer, feed lines and the cut play no
    // part in it.
    if (profile.transport == PrinterTransportType::system) {
        QCoro::Task<void> printing =
            printPdfToSystem(profile, buildReceiptPdfLayout(receipt, language), receiptJobName(receipt));
        co_await std::move(printing);
        co_return;
    }
    // The transport is made first, so a profile that cannot print fails before any drawing.
    std::unique_ptr<RawPrinterTransport> transport = m_transportFactory(profile);
    // Drawn at the printer's own dot width, so the picture needs no scaling after it is reduced to
    // one bit per dot.
    const ReceiptRaster raster = m_rasteriser(receipt, language, printerDots(profile));
    const MonoBitmap bitmap = MonoBitmap::fromRgba(raster.rgba, raster.width, raster.height);
    QCoro::Task<void> sending = transport->send(buildReceiptJob(profile, bitmap, openDrawer));
    co_await std::move(sending);
}

QCoro::Task<void> PrintService::printReceiptTo(PrinterProfile profile, ReceiptData receipt, QString language)
{
    return printReceiptTo(std::move(profile), std::move(receipt), std::move(language), false);
}

QCoro::Task<void> PrintService::printLabelTo(PrinterProfile profile, QString barcode, QString name,
                                             std::optional<QString> priceText, std::optional<QString> shopName,
                                             QString language)
{
    // Labels are drawn before sendTo makes the transport, so an invalid profile fails only after
    // the drawing. There is no PDF route here: with the default factory, a system profile ends in
    // invalidProfile.
    const MonoBitmap bitmap = renderLabelBitmap(barcode, profile.labelHeightMm, name, priceText, shopName,
                                                profile.paperWidthMm, language);
    QCoro::Task<void> sending = sendTo(profile, buildLabelJob(profile, bitmap));
    co_await std::move(sending);
}

QCoro::Task<void> PrintService::printLabelTo(PrinterProfile profile, QString barcode, QString name)
{
    // Five arguments select the longer overload, whose language then defaults to empty.
    return printLabelTo(std::move(profile), std::move(barcode), std::move(name), std::nullopt, std::nullopt);
}

ReceiptData PrintService::testReceipt()
{
    // Read once, so the number and the printed date come from the same moment.
    const QDateTime now = Clock::shared().now();
    ReceiptData receipt;
    // The last five digits of the milliseconds, without padding: 1700000000042 gives "TEST-42".
    // Numbers can repeat, as the remainder starts over every 100 seconds.
    receipt.receiptNumber = QStringLiteral("TEST-") + QString::number(now.toMSecsSinceEpoch() % 100000);
    receipt.shopName = kAppName;
    receipt.items = {{QStringLiteral("Test item"), 1, 10, std::nullopt}};
    receipt.subtotal = 10;
    receipt.total = 10;
    receipt.paymentMethod = QStringLiteral("CASH");
    receipt.dateText = now.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    // With no tax mode the receipt shows neither tax rows nor a tax number, so one item at 10
    // equals both subtotal and total.
    receipt.taxMode = TaxMode::none;
    return receipt;
}

QCoro::Task<void> PrintService::printTestTo(PrinterProfile profile, QString language)
{
    if (profile.role == PrinterRole::label) {
        QCoro::Task<void> printing =
            printLabelTo(profile, kTestLabelBarcode, kAppName, std::nullopt, std::nullopt, language);
        co_await std::move(printing);
        co_return;
    }
    // A test page never asks for the drawer, whatever the profile allows.
    QCoro::Task<void> printing = printReceiptTo(profile, testReceipt(), language, false);
    co_await std::move(printing);
}

QCoro::Task<QList<SystemPrintService::Printer>> PrintService::systemPrinters()
{
    if (!m_system)
        throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no print service"));
    QCoro::Task<QList<SystemPrintService::Printer>> listing = m_system->printers();
    QList<SystemPrintService::Printer> printers = co_await std::move(listing);
    co_return printers;
}

QCoro::Task<void> PrintService::printReceipt(ReceiptData receipt, QString language)
{
    if (!m_system)
        throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no print service"));
    // The picture is rendered once, and the callback shares ownership of it. The dialog can
    // therefore ask for a PDF in several page formats, each laid out anew from the same picture.
    auto layout = std::make_shared<ReceiptPdfLayout>(buildReceiptPdfLayout(receipt, language));
    QCoro::Task<bool> dialog =
        m_system->openPrintDialog([layout](const QPageLayout &format) { return layout->pdfFor(format); },
                                  receiptJobName(receipt));
    // The dialog's answer is dropped, so false is no failure here, unlike in printPdfToSystem.
    co_await std::move(dialog);
}

QCoro::Task<ReceiptPrintResult> PrintService::printReceiptSmart(ReceiptData receipt, QString language, bool openDrawer)
{
    ReceiptPrintResult result;
    // Missing preferences count the same as having no default printer: both lead to the dialog.
    std::optional<PrinterProfile> profile = m_prefs ? m_prefs->defaultPrinter(PrinterRole::receipt) : std::nullopt;
    if (!profile) {
        result.route = ReceiptPrintRoute::systemDialog;
        try {
            QCoro::Task<void> dialog = printReceipt(receipt, language);
            co_await std::move(dialog);
        } catch (const std::exception &error) {
            // An error from the dialog is only reported. The result keeps the systemDialog route
            // and no failure, so a caller cannot tell it from a dialog that opened.
            ErrorReporter::report(error, QStringLiteral("printReceiptSmart"));
        }
        co_return result;
    }
    // Set before the attempt, so a failed result also names the printer that was tried.
    result.profile = profile;
    try {
        QCoro::Task<void> printing = printReceiptTo(*profile, receipt, language, openDrawer);
        co_await std::move(printing);
        // Reached only once the job has been sent; an exception from the await skips it.
        result.route = ReceiptPrintRoute::direct;
    } catch (const PrintFailure &failure) {
        // This handler must stay ahead of the std::exception one, which would also match a
        // PrintFailure and lose its code and message.
        ErrorReporter::report(failure, QStringLiteral("printReceiptSmart"));
        result.route = ReceiptPrintRoute::directFailed;
        result.failure = failure;
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("printReceiptSmart"));
        result.route = ReceiptPrintRoute::directFailed;
        // The original text goes to the error report alone; the caller gets the unknown code with
        // an empty message.
        result.failure = PrintFailure(PrintFailureCode::unknown);
    } catch (...) {
        // Catches what does not derive from std::exception, so that it too ends as a failed
        // result.
        ErrorReporter::report(std::current_exception(), QStringLiteral("printReceiptSmart"));
        result.route = ReceiptPrintRoute::directFailed;
        result.failure = PrintFailure(PrintFailureCode::unknown);
    }
    co_return result;
}

QCoro::Task<ReceiptPrintResult> PrintService::printReceiptSmart(ReceiptData receipt, QString language)
{
    return printReceiptSmart(std::move(receipt), std::move(language), false);
}

PrintService *PrintService::shared()
{
    // Null until setShared has been called.
    return sharedService;
}

void PrintService::setShared(PrintService *service)
{
    sharedService = service;
}

} // namespace tillora
