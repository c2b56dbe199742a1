/*
 * Holds the printers card's copy of the stored profiles and runs the card's actions on them.
 * load() copies the profiles and both default ids out of PrinterPrefs, and rows() builds the
 * view's maps from those copies. Actions write to PrinterPrefs and leave the copies alone; its
 * revisionChanged signal then runs load() again. An action on a row arrives as an id, which
 * profileOf() resolves against the loaded copies before anything starts. The coroutines take their
 * profile by value, and those that use the card after a wait check a QPointer first, since it may
 * be destroyed meanwhile.
 */
#include "printers_card_state.h"

#include "printer_wizard_state.h"

#include "core/printing/barcode_drawing.h"
#include "core/printing/print_failure.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>

namespace tillora {

namespace {

// Prefix of the context given to detached tasks and error reports, so a failed test print is filed
// under "PrintersCard.testPrint".
const QString kContext = QStringLiteral("PrintersCard");

// The name is taken by value so that the coroutine frame owns it for as long as the question is
// open.
QCoro::Task<bool> askDelete(QObject *context, QString name)
{
    ConfirmationDialogState::Options options;
    options.title = trParams("printers.deleteTitle");
    options.message = trParams(QStringLiteral("printers.deleteDesc"), {{QStringLiteral("name"), name}});
    options.confirmText = trParams("common.delete");
    options.variant = ConfirmationDialogState::Variant::Destructive;
    QCoro::Task<bool> asking = showConfirmationDialog(context, std::move(options));
    const bool yes = co_await std::move(asking);
    co_return yes;
}

} // namespace

QString printerRowSubtitle(const PrinterProfile &profile)
{
    const bool label = profile.role == PrinterRole::label;
    const QString role = label ? trParams("printers.labelRole") : trParams("printers.receiptRole");
    // Only labels have a fixed height: a 40 by 30 label printer shows "40×30 mm", an 80 mm receipt
    // printer just "80 mm".
    const QString size = label ? QString::number(profile.paperWidthMm) + QChar(0x00D7) +
                                     QString::number(profile.labelHeightMm) + QStringLiteral(" mm")
                               : QString::number(profile.paperWidthMm) + QStringLiteral(" mm");
    return role + QStringLiteral(" · ") + size + QStringLiteral(" · ") + profile.address;
}

QString printersFootnote(const QList<PrinterProfile> &profiles, const std::optional<QString> &receiptId,
                         const std::optional<QString> &labelId)
{
    // An unset id and an id without a loaded profile both give no name, so a default pointing at a
    // profile that is not in the list drops out, separator included.
    const auto nameOf = [&profiles](const std::optional<QString> &id) -> std::optional<QString> {
        if (!id)
            return std::nullopt;
        for (const PrinterProfile &profile : profiles) {
            if (profile.id == *id)
                return profile.name;
        }
        return std::nullopt;
    };
    QStringList parts;
    if (const std::optional<QString> name = nameOf(receiptId))
        parts.append(trParams(QStringLiteral("printers.footnoteReceipt"), {{QStringLiteral("name"), *name}}));
    if (const std::optional<QString> name = nameOf(labelId))
        parts.append(trParams(QStringLiteral("printers.footnoteLabel"), {{QStringLiteral("name"), *name}}));
    return parts.join(QStringLiteral(" · "));
}

PrintersCardState::PrintersCardState(QObject *parent) : PrintersCardState(PrintersCardServices(), parent) {}

PrintersCardState::PrintersCardState(PrintersCardServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    if (!m_services.prefs)
        m_services.prefs = PrinterPrefs::shared();
    if (!m_services.printService)
        m_services.printService = PrintService::shared();
    if (!m_services.openWizard) {
        // showPrinterWizard is overloaded, so its bare name could not be assigned to the
        // std::function; the lambda picks the form without services.
        m_services.openWizard = [](QObject *context, std::optional<PrinterProfile> existing) {
            return showPrinterWizard(context, std::move(existing));
        };
    }
    if (!m_services.confirmDelete)
        m_services.confirmDelete = askDelete;
    if (!m_services.language)
        m_services.language = [] { return tillora::interfaceLanguage(); };
    // With this card as the receiver, Qt drops the connection when the card is destroyed. Prefs
    // can still be null here, in which case the list stays empty.
    if (m_services.prefs)
        connect(m_services.prefs, &PrinterPrefs::revisionChanged, this, &PrintersCardState::load);
    load();
}

void PrintersCardState::load()
{
    // Counts calls, including one that returns below without prefs and leaves the list unchanged.
    ++m_loads;
    if (!m_services.prefs)
        return;
    // The reads are synchronous and applied together: a row never pairs profiles of one load with defaults of
    // another, and the latest load is always what is shown.
    QList<PrinterProfile> profiles = m_services.prefs->profiles();
    std::optional<QString> receipt = m_services.prefs->defaultPrinterId(PrinterRole::receipt);
    std::optional<QString> label = m_services.prefs->defaultPrinterId(PrinterRole::label);
    m_profiles = std::move(profiles);
    m_defaultReceipt = std::move(receipt);
    m_defaultLabel = std::move(label);
    emit changed();
}

bool PrintersCardState::isDefault(const PrinterProfile &profile) const
{
    // Each role has its own default, so a receipt and a label printer can both be marked at once.
    // Any role other than label is compared with the receipt default.
    const std::optional<QString> &id = profile.role == PrinterRole::label ? m_defaultLabel : m_defaultReceipt;
    return id && *id == profile.id;
}

QVariantList PrintersCardState::rows() const
{
    QVariantList out;
    for (const PrinterProfile &profile : m_profiles) {
        out.append(QVariantMap{{QStringLiteral("id"), profile.id},
                               {QStringLiteral("name"), profile.name},
                               {QStringLiteral("subtitle"), printerRowSubtitle(profile)},
                               {QStringLiteral("transport"), profile.transportName()},
                               {QStringLiteral("role"), profile.roleName()},
                               {QStringLiteral("isDefault"), isDefault(profile)},
                               {QStringLiteral("testing"), m_testingId && *m_testingId == profile.id}});
    }
    return out;
}

// Answers a copy, which stays valid when a later load() replaces m_profiles while an action is
// waiting. An unknown id gives none, and the callers then do nothing.
std::optional<PrinterProfile> PrintersCardState::profileOf(const QString &id) const
{
    for (const PrinterProfile &profile : m_profiles) {
        if (profile.id == id)
            return profile;
    }
    return std::nullopt;
}

void PrintersCardState::add()
{
    runDetached(runAdd(), kContext + QStringLiteral(".add"));
}

void PrintersCardState::testPrint(const QString &id)
{
    if (const std::optional<PrinterProfile> profile = profileOf(id))
        runDetached(runTestPrint(*profile), kContext + QStringLiteral(".testPrint"));
}

void PrintersCardState::makeDefault(const QString &id)
{
    const std::optional<PrinterProfile> profile = profileOf(id);
    // The role comes from the loaded profile, so making a label printer the default leaves the
    // receipt default alone. The row's mark moves only once load() has run again.
    if (profile && m_services.prefs)
        m_services.prefs->setDefaultPrinter(profile->role, profile->id);
}

void PrintersCardState::edit(const QString &id)
{
    if (const std::optional<PrinterProfile> profile = profileOf(id))
        runDetached(runEdit(*profile), kContext + QStringLiteral(".edit"));
}

void PrintersCardState::remove(const QString &id)
{
    if (const std::optional<PrinterProfile> profile = profileOf(id))
        runDetached(runRemove(*profile), kContext + QStringLiteral(".delete"));
}

QCoro::Task<void> PrintersCardState::runAdd()
{
    QPointer<PrintersCardState> self(this);
    QCoro::Task<std::optional<PrinterProfile>> wizard = m_services.openWizard(this, std::nullopt);
    const std::optional<PrinterProfile> saved = co_await std::move(wizard);
    // self must be tested before shown() is called on it. A wizard closed without saving gives no
    // message.
    if (saved && self && self->shown())
        AppToast::instance().success(trParams("printers.saved"));
}

QCoro::Task<void> PrintersCardState::runEdit(PrinterProfile profile)
{
    // The wizard saved (or not); the revision counter brings the change back. No message.
    QCoro::Task<std::optional<PrinterProfile>> wizard = m_services.openWizard(this, profile);
    // Nothing of this card is used after the wait, so no QPointer is needed here.
    co_await std::move(wizard);
}

QCoro::Task<void> PrintersCardState::runRemove(PrinterProfile profile)
{
    // The check after the wait is for the object, not for shown(): viewGone() alone does not stop
    // a confirmed delete.
    QPointer<PrintersCardState> self(this);
    QCoro::Task<bool> asking = m_services.confirmDelete(this, profile.name);
    const bool yes = co_await std::move(asking);
    // Deleting is the user's explicit answer: it goes through even when the card was closed meanwhile.
    if (yes && self && self->m_services.prefs)
        self->m_services.prefs->deleteProfile(profile.id);
}

QCoro::Task<void> PrintersCardState::runTestPrint(PrinterProfile profile)
{
    QPointer<PrintersCardState> self(this);
    PrintService *service = m_services.printService;
    // Service and language are read before the first wait, so the page keeps the language in force
    // when the test was started.
    const QString language = m_services.language();
    // There is one mark for the whole card. Start A, then B: the mark moves to B, and when A ends
    // its id no longer matches, so B stays marked.
    m_testingId = profile.id;
    emit changed();

    std::optional<QString> failure;
    try {
        // Thrown inside the try so that a missing service is reported and worded like any other
        // print failure.
        if (!service)
            throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no print service"));
        QCoro::Task<void> printing = service->printTestTo(profile, language);
        co_await std::move(printing);
    } catch (const PrintFailure &error) {
        ErrorReporter::report(error, kContext + QStringLiteral(".testPrint"));
        // The failure carries its own translation key. The text is only stored here and shown
        // after the wait, once the card is known to be there.
        failure = QCoreApplication::translate("tillora", error.i18nKey().toUtf8().constData());
    } catch (const BarcodeFitError &error) {
        // A label too narrow for the test code with its margins says so.
        ErrorReporter::report(error, kContext + QStringLiteral(".testPrint"));
        failure = trParams("barcode.tooLongForLabel");
    } catch (...) {
        // current_exception() also passes on things thrown that are not a std::exception.
        ErrorReporter::report(std::current_exception(), kContext + QStringLiteral(".testPrint"));
        failure = trParams("printers.err.unknown");
    }
    // A failure has been reported by now, whether or not the card is still there to show it.
    if (!self || !self->shown())
        co_return;
    if (failure)
        AppToast::instance().error(*failure);
    else
        AppToast::instance().success(trParams(QStringLiteral("printers.testSent"), {{QStringLiteral("name"), profile.name}}));
    // Another row's test may have started meanwhile: only this one's mark is cleared.
    if (self->m_testingId == profile.id)
        self->m_testingId.reset();
    emit self->changed();
}

} // namespace tillora
