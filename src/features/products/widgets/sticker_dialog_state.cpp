/*
 * Builds a barcode sticker's PDF and preview, and sends the sticker to a label printer, a system
 * printer or the print dialog. start() looks up the printer and launches the one build; the print
 * dialog and saving wait for its PDF and do nothing while that is empty. Content set after the
 * build reaches later prints, but not the preview or the saved PDF. The work runs in detached
 * coroutines that can outlive the dialog, so after a wait they check a guarded pointer before
 * touching members.
 */
#include "sticker_dialog_state.h"

#include "platform/error_reporter.h"
#include "core/printing/print_failure.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/services/translations.h"
#include "platform/detached_task.h"
#include "core/utils/i18n_params.h"
#include "core/utils/digits.h"
#include "core/utils/money.h"
#include "core/utils/pdf_fonts.h"
#include "core/widgets/app_snack_bar.h"
#include "core/widgets/app_toast.h"
#include "platform/system_print_service.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QSaveFile>
#include <QUrl>

namespace tillora {

namespace {

QString tr(const char *key)
{
    return QCoreApplication::translate("PrintStickerDialog", key);
}

// Empty when there is no provider, no active store, or no store in the list with the active id.
QString activeShopName()
{
    const AuthProvider *auth = AuthProvider::shared();
    if (!auth || !auth->activeStoreId())
        return {};
    for (const StoreInfo &store : auth->stores())
        if (store.id == *auth->activeStoreId())
            return store.name;
    return {};
}

// An exception_ptr shows its type only when rethrown, so the test is a throw and a catch.
bool isBarcodeFitError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const BarcodeFitError &) {
        return true;
    } catch (...) {
    }
    return false;
}

// A PrintFailure brings its own translation key; whatever is not recognised gets the general text,
// so each failure has something to show.
QString failureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const PrintFailure &failure) {
        return QCoreApplication::translate("PrintStickerDialog", failure.i18nKey().toUtf8().constData());
    } catch (const BarcodeFitError &) {
        return tr("barcode.tooLongForLabel");
    } catch (...) {
        return tr("printers.err.unknown");
    }
}

} // namespace

StickerDialogState::StickerDialogState(QObject *parent) : StickerDialogState(StickerDialogServices{}, parent) {}

StickerDialogState::StickerDialogState(StickerDialogServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    // The print service must be settled before the system print service, which is taken from it.
    if (!m_services.prefs)
        m_services.prefs = PrinterPrefs::shared();
    if (!m_services.printService)
        m_services.printService = PrintService::shared();
    // Without it Print (no label printer) and the snack's action would silently do nothing.
    if (!m_services.system && m_services.printService)
        m_services.system = m_services.printService->systemPrintService();
    if (!m_services.navigator)
        m_services.navigator = Navigator::shared();
    if (!m_services.notice)
        m_services.notice = [](const QString &text) { AppToast::instance().success(text); };
    if (!m_services.failureNotice)
        m_services.failureNotice = [](const QString &text, std::function<void()> useSystemDialog) {
            AppSnackBar::instance().show(text, tr("printers.useSystemDialog"), std::move(useSystemDialog));
        };
    // Keeps the printer and size lines current when the printer settings change while the dialog
    // is open.
    if (m_services.prefs)
        m_prefsConnection = connect(m_services.prefs, &PrinterPrefs::revisionChanged, this, &StickerDialogState::readPrinter);
}

StickerDialogState::~StickerDialogState()
{
    // QObject's own destructor would drop the connection only after this class's members are gone;
    // ending it here keeps readPrinter() from running on destroyed members.
    QObject::disconnect(m_prefsConnection);
}

void StickerDialogState::setBarcode(const QString &code)
{
    if (code == m_content.barcode)
        return;
    m_content.barcode = code;
    emit changed();
}

void StickerDialogState::setProductName(const QString &name)
{
    if (name == m_content.name)
        return;
    m_content.name = name;
    emit changed();
}

void StickerDialogState::setPriceText(const QString &text)
{
    if (text == m_content.priceText)
        return;
    m_content.priceText = text;
    emit changed();
}

QString StickerDialogState::printerLine() const
{
    if (!m_labelPrinter)
        return {};
    // A printer with 50 mm paper and a 30 mm label ends the line with " · 50×30 mm".
    return trParams(QStringLiteral("printers.printsTo"), {{QStringLiteral("name"), m_labelPrinter->name}}) +
           QStringLiteral(" · ") + QString::number(m_labelPrinter->paperWidthMm) + QStringLiteral("×") +
           QString::number(m_labelPrinter->labelHeightMm) + QStringLiteral(" mm");
}

QString StickerDialogState::sizeLine() const
{
    const bool picture = m_labelPrinter && m_labelPrinter->transport != PrinterTransportType::system;
    const QString size = picture ? QStringLiteral("%1 x %2 mm").arg(m_labelPrinter->paperWidthMm).arg(m_labelPrinter->labelHeightMm)
                                 : QStringLiteral("2\" x 1\"");
    return trParams(QStringLiteral("barcode.printerSetup"),
                    {{QStringLiteral("size"), digitsInLanguage(size, interfaceLanguage())}});
}

void StickerDialogState::readPrinter()
{
    m_labelPrinter = m_services.prefs ? m_services.prefs->defaultPrinter(PrinterRole::label) : std::nullopt;
    // Set even when no printer was found, so QML can tell "none" from "not looked up yet".
    m_printerKnown = true;
    emit changed();
}

void StickerDialogState::start()
{
    if (m_started)
        return;
    // Stays set after a failed build too, so a second start() does not try again.
    m_started = true;
    if (m_content.shopName.isEmpty())
        m_content.shopName = activeShopName();
    // Read before the build, so the printer line does not wait for the fonts to load.
    readPrinter();
    runDetached(build(), QStringLiteral("PrintStickerDialog.build"));
}

QCoro::Task<void> StickerDialogState::build()
{
    // Lives in the coroutine's own frame, so it can still be read after the object is destroyed,
    // when it has turned null.
    QPointer<StickerDialogState> self(this);
    std::exception_ptr failure;
    try {
        m_content.language = interfaceLanguage();
        const PdfTextScripts scripts =
            pdfScriptsForText({m_content.name, m_content.priceText, m_content.shopName}, m_content.language);
        QCoro::Task<PdfFallbackFonts> load = loadPdfFonts(scripts.scripts);
        const PdfFallbackFonts fonts = co_await std::move(load);
        if (!self)
            co_return;
        // The check keeps a family from being listed twice, also when build() runs again on the
        // same content.
        for (const PdfFont &font : fonts.fonts)
            if (!m_content.fallbackFamilies.contains(font.family))
                m_content.fallbackFamilies.append(font.family);
        m_pdf = buildStickerPdf(m_content);
        // At 300 dots per inch the face is scaled by 300 / 72, about 4.17 pixels to a point.
        const QImage image = renderStickerImage(m_content, 300);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        m_previewUrl = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    } catch (...) {
        // Only stored here; the members are touched further down, once the object is known to
        // exist.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        ErrorReporter::report(failure, QStringLiteral("PrintStickerDialog.build"));
        // The PDF may already be there when drawing the picture throws. Clearing it keeps ready()
        // false beside the error.
        m_pdf.clear();
        m_error = tr(isBarcodeFitError(failure) ? "barcode.tooLongForSticker" : "barcode.addFailed");
    }
    emit changed();
}

void StickerDialogState::print()
{
    runDetached(runPrint(), QStringLiteral("PrintStickerDialog.print"));
}

void StickerDialogState::printViaDialog()
{
    runDetached(runPrintDialog(), QStringLiteral("PrintStickerDialog.printDialog"));
}

QCoro::Task<void> StickerDialogState::runPrint()
{
    QPointer<StickerDialogState> self(this);
    // Looked up again so that the job goes to the current default printer.
    readPrinter();
    if (!m_labelPrinter) {
        QCoro::Task<void> dialog = runPrintDialog();
        co_await std::move(dialog);
        co_return;
    }
    // A copy, because readPrinter() can replace m_labelPrinter during the wait; the closing note
    // then still names the printer that got the job.
    const PrinterProfile profile = *m_labelPrinter;
    std::exception_ptr failure;
    try {
        if (profile.transport == PrinterTransportType::system) {
            SystemPrintService *system = m_services.system;
            // Thrown, not returned, so a missing service takes the same path of report and notice
            // as a failed job.
            if (!system)
                throw PrintFailure(PrintFailureCode::unavailable);
            QCoro::Task<bool> job = system->printPdf(profile.address, buildStickerPdf(m_content), stickerJobName(m_content.barcode));
            const bool taken = co_await std::move(job);
            // A job that was refused without an exception becomes a failure here; otherwise the
            // success note would follow.
            if (!taken)
                throw PrintFailure(PrintFailureCode::writeFailed);
        } else {
            if (!m_services.printService)
                throw PrintFailure(PrintFailureCode::unavailable);
            // Thermal label printers get the sticker as a picture only.
            QCoro::Task<void> job = m_services.printService->printLabelTo(
                profile, m_content.barcode, m_content.name, m_content.priceText, m_content.shopName, interfaceLanguage());
            co_await std::move(job);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        ErrorReporter::report(failure, QStringLiteral("PrintStickerDialog.print"));
        // The notice can outlive the dialog, so its action holds the guarded pointer and does
        // nothing once the object is gone.
        m_services.failureNotice(failureText(failure), [self] {
            if (self)
                self->printViaDialog();
        });
        co_return;
    }
    m_services.notice(trParams(QStringLiteral("printers.sentTo"), {{QStringLiteral("name"), profile.name}}));
}

QCoro::Task<void> StickerDialogState::runPrintDialog()
{
    // The built PDF serves only as a gate here; the pages are laid out afresh from the content for
    // each format.
    if (m_pdf.isEmpty() || !m_services.system)
        co_return;
    // The layout callback captures this copy and not the object, so it stays valid if the dialog
    // is destroyed while the print dialog is open.
    const StickerContent content = m_content;
    // Every format the dialog asks for is laid out by the cut-sheet rule.
    SystemPrintService::PdfLayout layout = [content](const QPageLayout &format) {
        return buildStickerPdf(content, format);
    };
    try {
        QCoro::Task<bool> dialog = m_services.system->openPrintDialog(std::move(layout), stickerJobName(content.barcode));
        // The result is dropped, so no note follows either way. Nothing after this wait uses a
        // member, so the object need not be checked.
        co_await std::move(dialog);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("PrintStickerDialog.printDialog"));
    }
}

void StickerDialogState::openPrinterSettings()
{
    emit closeRequested();
    if (m_services.navigator)
        ReturnToNavigation(*m_services.navigator).goWithReturn(QStringLiteral("/settings/printers"));
}

bool StickerDialogState::saveTo(const QUrl &file)
{
    // Nothing built yet: returns false without a report or a toast.
    if (m_pdf.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // save leaves an existing file as it was.
    QSaveFile out(file.isLocalFile() ? file.toLocalFile() : QString());
    // The tests run left to right: a URL that is not local fails before anything is opened, and
    // commit() is reached only after every byte was accepted.
    if (!file.isLocalFile() || !out.open(QIODevice::WriteOnly) || out.write(m_pdf) != m_pdf.size() || !out.commit()) {
        ErrorReporter::report(QStringLiteral("the sticker PDF could not be written"), QStringLiteral("PrintStickerDialog.save"));
        // A save that silently failed would look like a saved file.
        AppToast::instance().error(tr("barcode.saveFailed"));
        return false;
    }
    return true;
}

} // namespace tillora
