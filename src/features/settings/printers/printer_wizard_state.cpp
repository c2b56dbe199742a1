/*
 * Drives a four-step dialog that creates or edits one printer profile: role, connection, details,
 * then paper and name. next() and back() move m_step between 0 and 3, and next() on the last step
 * checks the input and saves the profile through the printer preferences. Device searches and
 * connection tests run as detached coroutines that may outlast the dialog, so they hold a QPointer
 * to the state and check it after waiting. Saving, cancelling, closing the window and destroying
 * the state all complete m_result, which showPrinterWizard() awaits.
 */
#include "printer_wizard_state.h"

#include "core/printing/network_printer_transport.h"
#include "core/printing/print_failure.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/utils/i18n_params.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"
#include "platform/timers.h"
#include "platform/url_launcher.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUuid>

#include <algorithm>

namespace tillora {

namespace {

const QString kContext = QStringLiteral("PrinterWizard");
const QString kUnknownFailure = QStringLiteral("printers.err.unknown");

// Lower case, with no prefix and no leading zeros: 10 gives "a".
QString hex(int value)
{
    return QString::number(value, 16);
}

QString roleText(PrinterRole role)
{
    return trParams(role == PrinterRole::label ? QStringLiteral("printers.labelRole")
                                               : QStringLiteral("printers.receiptRole"));
}

} // namespace

// Devices that don't look like printers are moved to the end and marked suspect, not dropped, so
// they can still be chosen. A headset followed by printers P1 and P2 comes out as P1, P2, headset.
QList<PrinterDeviceItem> bluetoothDeviceItems(const QList<BondedBtDevice> &devices)
{
    QList<BondedBtDevice> sorted = devices;
    // Only the mark counts: devices with the same mark keep the order the channel gave.
    std::stable_sort(sorted.begin(), sorted.end(), [](const BondedBtDevice &a, const BondedBtDevice &b) {
        return a.isLikelyPrinter() && !b.isLikelyPrinter();
    });
    QList<PrinterDeviceItem> items;
    for (const BondedBtDevice &device : sorted)
        items.append({device.address, device.name, device.address, !device.isLikelyPrinter()});
    return items;
}

// The device name serves as the address; the ids are only shown. Vendor 1208 with product 514
// reads "4b8:202".
QList<PrinterDeviceItem> usbDeviceItems(const QList<UsbPrinterDevice> &devices)
{
    QList<PrinterDeviceItem> items;
    for (const UsbPrinterDevice &device : devices)
        items.append({device.deviceName, device.label, hex(device.vendorId) + QLatin1Char(':') + hex(device.productId),
                      false});
    return items;
}

QList<PrinterDeviceItem> systemDeviceItems(const QList<SystemPrintService::Printer> &printers)
{
    QList<PrinterDeviceItem> items;
    for (const SystemPrintService::Printer &printer : printers)
        items.append({printer.queue, printer.description, printer.queue, false});
    return items;
}

// Width and height in millimetres. The constructor compares a stored label size with these pairs,
// so a pair removed here makes profiles of that size open as custom.
QList<QPair<int, int>> PrinterWizardState::labelPresets()
{
    return {{40, 30}, {50, 30}, {58, 40}, {51, 25}};
}

PrinterWizardState::PrinterWizardState(std::optional<PrinterProfile> existing, PrinterWizardServices services,
                                       QObject *parent)
    : QObject(parent), m_existing(std::move(existing)), m_services(std::move(services))
{
    // Services left empty are filled with the shared ones; channels is used as given. Preferences
    // and print service can still be null afterwards, which save() and loadDevices() check for
    // themselves.
    if (!m_services.prefs)
        m_services.prefs = PrinterPrefs::shared();
    if (!m_services.printService)
        m_services.printService = PrintService::shared();
    if (!m_services.launcher)
        m_services.launcher = UrlLauncher::shared();
    if (!m_services.networkTransport) {
        m_services.networkTransport = [](const QString &host, int port) -> std::unique_ptr<RawPrinterTransport> {
            return std::make_unique<NetworkPrinterTransport>(host, port, kTestTimeout, TimerFactory::system(),
                                                             NetworkPrinterTransport::Connector());
        };
    }
    // Made once, so a save that has to be repeated replaces its own first attempt.
    m_newId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A new printer keeps the members' initial values; all that follows copies a stored profile
    // into the fields.
    if (!m_existing)
        return;

    const PrinterProfile &p = *m_existing;
    // An edit starts at the details, and back() cancels from there, so moving through the steps
    // never reaches role or connection.
    m_step = 2;
    m_role = p.role;
    m_transport = p.transport;
    if (p.transport == PrinterTransportType::network) {
        // When the stored address can't be parsed, host and port keep their initial values and the
        // dialog still opens.
        if (const std::optional<NetworkAddress> address = parseNetworkAddress(p.address)) {
            m_host = address->host;
            m_port = QString::number(address->port);
        }
    }
    // Also set for a network printer, though validateDetails() and save() then read host and port
    // instead.
    m_selectedAddress = p.address;
    m_selectedLabel = p.deviceLabel;
    m_paperWidthMm = p.paperWidthMm;
    m_labelHeightMm = p.labelHeightMm;
    const QList<QPair<int, int>> presets = labelPresets();
    // A stored 50 x 30 label matches a preset; 60 x 40 matches none and opens as custom.
    m_labelCustom = p.role == PrinterRole::label && !presets.contains(qMakePair(p.paperWidthMm, p.labelHeightMm));
    // Filled for a preset size too, so switching to custom starts from the stored size.
    m_customW = QString::number(p.paperWidthMm);
    m_customH = QString::number(p.labelHeightMm);
    m_autoCut = p.autoCut;
    m_drawerKick = p.drawerKick;
    m_name = p.name;
    // The details step is the edit's first: it must show the stored device among the current ones.
    if (p.transport != PrinterTransportType::network)
        runDetached(loadDevices(), kContext + QStringLiteral(".loadDevices"));
}

// Completes the answer so that whoever awaits it is not left waiting. Unlike finish(), it emits no
// signal from an object that is being destroyed.
PrinterWizardState::~PrinterWizardState()
{
    m_result.complete(std::nullopt);
}

QString PrinterWizardState::stepTitle() const
{
    // m_step indexes this table unchecked, so it must stay within 0 to 3. A further step needs a
    // title here and its own case in next().
    static const char *const titles[] = {"printers.stepType", "printers.stepConnection", "printers.stepDetails",
                                         "printers.stepPaper"};
    return trParams(QString::fromLatin1(titles[m_step]));
}

QString PrinterWizardState::backLabel() const
{
    // The same condition as in back(), turned round. The two must change together, or the button
    // would promise something else than it does.
    const bool cancels = m_step == 0 || (isEdit() && m_step == 2);
    return trParams(cancels ? QStringLiteral("common.cancel") : QStringLiteral("common.back"));
}

QString PrinterWizardState::nextLabel() const
{
    return trParams(m_step == 3 ? QStringLiteral("common.save") : QStringLiteral("common.next"));
}

void PrinterWizardState::setHost(const QString &host)
{
    // Writing back the same value emits nothing, which keeps a two-way binding from going round in
    // circles. The other setters do the same; the text itself is checked only in validateDetails()
    // and save().
    if (m_host == host)
        return;
    m_host = host;
    emit changed();
}

void PrinterWizardState::setPort(const QString &port)
{
    if (m_port == port)
        return;
    m_port = port;
    emit changed();
}

void PrinterWizardState::setCustomW(const QString &text)
{
    if (m_customW == text)
        return;
    m_customW = text;
    emit changed();
}

void PrinterWizardState::setCustomH(const QString &text)
{
    if (m_customH == text)
        return;
    m_customH = text;
    emit changed();
}

void PrinterWizardState::setAutoCut(bool on)
{
    if (m_autoCut == on)
        return;
    m_autoCut = on;
    emit changed();
}

void PrinterWizardState::setDrawerKick(bool on)
{
    if (m_drawerKick == on)
        return;
    m_drawerKick = on;
    emit changed();
}

void PrinterWizardState::setName(const QString &name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit changed();
}

QString PrinterWizardState::btStateName() const
{
    switch (m_btState) {
    case BtState::needsPermission: return QStringLiteral("needsPermission");
    case BtState::off: return QStringLiteral("off");
    case BtState::ready: return QStringLiteral("ready");
    // Leaves the switch for the return below, which also gives the function a value after the last
    // case.
    case BtState::loading: break;
    }
    return QStringLiteral("loading");
}

// Each connection type has its own list, so the last devices found stay visible until a new search
// replaces them. A network printer is typed in and has no list.
QList<PrinterDeviceItem> PrinterWizardState::deviceItems() const
{
    switch (m_transport) {
    case PrinterTransportType::bluetooth: return bluetoothDeviceItems(m_btDevices);
    case PrinterTransportType::usb: return usbDeviceItems(m_usbDevices);
    case PrinterTransportType::system: return systemDeviceItems(m_systemPrinters);
    case PrinterTransportType::network: break;
    }
    return {};
}

QVariantList PrinterWizardState::deviceItemList() const
{
    const QString notPrinter = trParams(QStringLiteral("printers.btNotPrinter"));
    QVariantList out;
    for (const PrinterDeviceItem &item : deviceItems()) {
        // A suspect device gets the notice appended to its second line, after " · ".
        out.append(QVariantMap{{QStringLiteral("address"), item.address},
                               {QStringLiteral("label"), item.label},
                               {QStringLiteral("sub"), item.suspect ? item.sub + QStringLiteral(" · ") + notPrinter
                                                                    : item.sub},
                               {QStringLiteral("suspect"), item.suspect}});
    }
    return out;
}

bool PrinterWizardState::selectedSuspect() const
{
    if (m_transport != PrinterTransportType::bluetooth || !m_selectedAddress)
        return false;
    for (const BondedBtDevice &device : m_btDevices) {
        if (device.address == *m_selectedAddress)
            return !device.isLikelyPrinter();
    }
    // A selected device that isn't in the list, such as a stored one before the search has ended,
    // is not called suspect.
    return false;
}

void PrinterWizardState::chooseRole(const QString &role)
{
    const std::optional<PrinterRole> chosen = printerRoleFromName(role);
    if (!chosen)
        return;
    m_role = *chosen;
    // Choosing a role sets its standard paper again, even if the role was already chosen: 40 x 30
    // for labels, width 80 for receipts.
    m_paperWidthMm = m_role == PrinterRole::label ? 40 : 80;
    m_labelHeightMm = 30;
    emit changed();
}

void PrinterWizardState::chooseTransport(const QString &transport)
{
    const std::optional<PrinterTransportType> chosen = printerTransportFromName(transport);
    if (!chosen)
        return;
    m_transport = *chosen;
    // An address means something only for its own connection type. If it were kept, a Bluetooth
    // address could pass validateDetails() and be saved for a USB printer. The new search starts
    // in next(), not here.
    m_selectedAddress.reset();
    m_selectedLabel.reset();
    emit changed();
}

void PrinterWizardState::selectDevice(const QString &address, const QString &label)
{
    m_selectedAddress = address;
    m_selectedLabel = label;
    // The Bluetooth test probes the selected device, so an earlier result says nothing about the
    // new one. The network test uses host and port and doesn't depend on this selection.
    if (m_transport == PrinterTransportType::bluetooth)
        m_testOk.reset();
    emit changed();
}

void PrinterWizardState::chooseReceiptWidth(int widthMm)
{
    // The label height is left alone, as save() writes 0 for a receipt printer anyway.
    m_paperWidthMm = widthMm;
    emit changed();
}

void PrinterWizardState::chooseLabelPreset(int widthMm, int heightMm)
{
    m_labelCustom = false;
    m_paperWidthMm = widthMm;
    m_labelHeightMm = heightMm;
    emit changed();
}

void PrinterWizardState::chooseCustomSize()
{
    // Only the flag changes. While it is set, save() takes the size from the two text fields and
    // ignores the preset's numbers.
    m_labelCustom = true;
    emit changed();
}

// Stores the translated text but emits nothing: the caller has to emit changed() afterwards, as
// next() and the coroutines do.
void PrinterWizardState::setError(const QString &key)
{
    m_stepError = trParams(key);
}

void PrinterWizardState::back()
{
    if (isFinished())
        return;
    // The message belongs to the step being left and goes with it; the values entered are kept.
    if (m_step != 0 && !(isEdit() && m_step == 2)) {
        m_stepError.reset();
        --m_step;
        emit changed();
        return;
    }
    finish(std::nullopt);
}

void PrinterWizardState::next()
{
    if (isFinished())
        return;
    // Cleared before the checks run, so a message from the last attempt can't remain after a
    // successful one.
    m_stepError.reset();
    switch (m_step) {
    case 0:
        m_step = 1;
        break;
    case 1:
        m_step = 2;
        // The view learns of the new step before the search begins. The search emits its own
        // changes, so this case returns without the common signal below.
        emit changed();
        // Every time: the devices may have changed since the last look.
        if (m_transport != PrinterTransportType::network)
            runDetached(loadDevices(), kContext + QStringLiteral(".loadDevices"));
        return;
    case 2:
        // On failure the step stays at 2 and shows the message. The name is filled in only after
        // the check, since it is taken from these details.
        if (validateDetails()) {
            prefillName();
            m_step = 3;
        }
        break;
    default:
        save();
        break;
    }
    emit changed();
}

bool PrinterWizardState::validateDetails()
{
    if (m_transport == PrinterTransportType::network) {
        // Host and port are joined and parsed as one text, so a fault in either gives the same
        // message.
        if (parseNetworkAddress(m_host + QLatin1Char(':') + m_port))
            return true;
        setError(QStringLiteral("printers.invalidAddress"));
        return false;
    }
    // Only a chosen address is asked for, not its presence in the current list, so a stored
    // printer that is switched off can still be edited.
    if (m_selectedAddress && !m_selectedAddress->isEmpty())
        return true;
    setError(QStringLiteral("printers.noDevices"));
    return false;
}

void PrinterWizardState::prefillName()
{
    // A name that was typed or stored is never replaced. Otherwise the host or the device label is
    // used, and the role's text when that is empty.
    if (!m_name.trimmed().isEmpty())
        return;
    QString name = m_transport == PrinterTransportType::network ? m_host.trimmed() : m_selectedLabel.value_or(QString());
    if (name.isEmpty())
        name = roleText(m_role);
    m_name = name;
}

// Checks name, label size and address in that order and stops at the first failure with a message,
// leaving the dialog open. Only a profile the preferences report as written ends the wizard.
void PrinterWizardState::save()
{
    const QString name = m_name.trimmed();
    if (name.isEmpty()) {
        setError(QStringLiteral("printers.nameRequired"));
        return;
    }
    int width = m_paperWidthMm;
    // Receipt paper has no fixed height, so 0 is stored whatever m_labelHeightMm holds.
    int height = m_role == PrinterRole::label ? m_labelHeightMm : 0;
    if (m_role == PrinterRole::label && m_labelCustom) {
        bool widthOk = false;
        bool heightOk = false;
        width = m_customW.trimmed().toInt(&widthOk, 10);
        height = m_customH.trimmed().toInt(&heightOk, 10);
        // Both texts must be whole decimal numbers, so an empty field or "50.5" fails. The limits
        // themselves are allowed.
        if (!widthOk || !heightOk || width < kMinLabelWidth || width > kMaxLabelWidth || height < kMinLabelHeight ||
            height > kMaxLabelHeight) {
            setError(QStringLiteral("printers.invalidSize"));
            return;
        }
    }
    QString address;
    if (m_transport == PrinterTransportType::network) {
        const std::optional<NetworkAddress> parsed = parseNetworkAddress(m_host + QLatin1Char(':') + m_port);
        if (!parsed) {
            // Only reachable when the fields changed behind the details step.
            setError(QStringLiteral("printers.invalidAddress"));
            return;
        }
        // Built from the parsed parts, not from the typed text, so that the constructor can parse
        // it again when the profile is edited.
        address = parsed->host + QLatin1Char(':') + QString::number(parsed->port);
    } else {
        address = m_selectedAddress.value_or(QString());
    }

    PrinterProfile profile;
    // An edit keeps the stored id, so the profile remains the same printer to the preferences.
    profile.id = m_existing ? m_existing->id : m_newId;
    profile.name = name;
    profile.role = m_role;
    profile.transport = m_transport;
    profile.address = address;
    profile.deviceLabel = m_selectedLabel;
    profile.paperWidthMm = width;
    profile.labelHeightMm = height;
    // Cutting and opening the drawer apply to receipts only. Switches set before the role became
    // label are stored as off.
    const bool receipt = m_role == PrinterRole::receipt;
    profile.autoCut = receipt && m_autoCut;
    profile.drawerKick = receipt && m_drawerKick;
    // The wizard has no control for it: every save writes the standard feed, an edit too.
    profile.feedLines = PrinterProfile::kDefaultFeedLines;

    // Treated like a failed write: it is reported, the user sees the same message and the dialog
    // stays.
    if (!m_services.prefs) {
        ErrorReporter::report(QStringLiteral("No printer preferences"), kContext);
        setError(QStringLiteral("printers.saveFailed"));
        return;
    }
    if (!m_services.prefs->saveProfile(profile)) {
        // The store keeps it in memory for now; the dialog stays so the user can save again.
        ErrorReporter::report(QStringLiteral("Printer profile not written to disk"), kContext);
        setError(QStringLiteral("printers.saveFailed"));
        return;
    }
    finish(profile);
}

// All endings except the destructor come through here. The signal depends on complete() accepting
// the answer, so closing the window after a save doesn't announce a second end.
void PrinterWizardState::finish(std::optional<PrinterProfile> profile)
{
    if (m_result.complete(std::move(profile)))
        emit finished();
}

void PrinterWizardState::dismiss()
{
    finish(std::nullopt);
}

void PrinterWizardState::viewGone()
{
    // Tells searches and tests that are still running to leave the state alone: they check this
    // flag before they change the spinner, result or message.
    m_viewGone = true;
    finish(std::nullopt);
}

// Made anew for each use and handed over by value, so a running task doesn't depend on this object
// for it.
BluetoothPrinting PrinterWizardState::bluetooth() const
{
    return BluetoothPrinting(m_services.channels, m_services.launcher);
}

void PrinterWizardState::reloadDevices()
{
    runDetached(loadDevices(), kContext + QStringLiteral(".loadDevices"));
}

QCoro::Task<void> PrinterWizardState::loadDevices()
{
    QPointer<PrinterWizardState> self(this);
    // Numbers the searches so that only the latest one clears the spinner. If a USB search is 1
    // and a system search started later is 2, the end of 1 finds 2 here and leaves spinner and
    // message to it.
    const int sequence = ++m_loadSequence;
    const PrinterTransportType transport = m_transport;
    // Copied before the first wait, because this object may be destroyed or its connection type
    // changed by the time the search resumes.
    PrintService *printService = m_services.printService;
    ChannelRegistry *channels = m_services.channels;
    m_loadingDevices = true;
    m_stepError.reset();
    emit changed();

    std::optional<QString> failureKey;
    try {
        if (transport == PrinterTransportType::system) {
            if (!printService)
                throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no print service"));
            QCoro::Task<QList<SystemPrintService::Printer>> listing = printService->systemPrinters();
            QList<SystemPrintService::Printer> printers = co_await std::move(listing);
            if (self)
                self->m_systemPrinters = printers;
        } else if (transport == PrinterTransportType::usb) {
            const UsbPrinting usb(channels);
            QCoro::Task<QList<UsbPrinterDevice>> listing = usb.listDevices();
            QList<UsbPrinterDevice> devices = co_await std::move(listing);
            if (self)
                self->m_usbDevices = devices;
        } else if (transport == PrinterTransportType::bluetooth) {
            QCoro::Task<void> bluetooth = loadBluetooth();
            co_await std::move(bluetooth);
        }
    } catch (const PrintFailure &failure) {
        // Reported before the check whether the dialog still exists, so a failure is recorded even
        // when nobody is left to see the message.
        ErrorReporter::report(failure, kContext + QStringLiteral(".loadDevices"));
        failureKey = failure.i18nKey();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), kContext + QStringLiteral(".loadDevices"));
        failureKey = kUnknownFailure;
    }
    if (!self || self->m_viewGone)
        co_return;
    // A newer load (the transport changed meanwhile) owns the spinner and the message.
    if (sequence == self->m_loadSequence) {
        self->m_loadingDevices = false;
        if (failureKey)
            self->setError(*failureKey);
    }
    // Sent for an outdated search as well, since it may have replaced its own device list.
    emit self->changed();
}

// Asks for permission, then whether Bluetooth is on, then for the paired devices, and stops at the
// first "no". It emits nothing itself; loadDevices() does so once it returns.
QCoro::Task<void> PrinterWizardState::loadBluetooth()
{
    QPointer<PrinterWizardState> self(this);
    const BluetoothPrinting bt = bluetooth();
    QCoro::Task<bool> asking = bt.ensurePermission();
    const bool allowed = co_await std::move(asking);
    if (!self)
        co_return;
    if (!allowed) {
        // A refusal is a state for the view, not an error: nothing is thrown, so no failure
        // message appears.
        self->m_btState = BtState::needsPermission;
        co_return;
    }
    QCoro::Task<bool> checking = bt.isAvailable();
    const bool on = co_await std::move(checking);
    if (!self)
        co_return;
    if (!on) {
        self->m_btState = BtState::off;
        co_return;
    }
    QCoro::Task<QList<BondedBtDevice>> listing = bt.bondedDevices();
    QList<BondedBtDevice> devices = co_await std::move(listing);
    if (!self)
        co_return;
    self->m_btDevices = devices;
    self->m_btState = BtState::ready;
}

void PrinterWizardState::testConnection()
{
    runDetached(runNetworkTest(), kContext + QStringLiteral(".testConnection"));
}

void PrinterWizardState::testBluetooth()
{
    runDetached(runBluetoothTest(), kContext + QStringLiteral(".testBluetooth"));
}

QCoro::Task<void> PrinterWizardState::runNetworkTest()
{
    // One flag covers both kinds of test, so a network and a Bluetooth test can't overlap.
    // runTest() doesn't check it and relies on its callers.
    if (m_testing)
        co_return;
    const std::optional<NetworkAddress> address = parseNetworkAddress(m_host + QLatin1Char(':') + m_port);
    if (!address) {
        // With an address that can't be parsed nothing was tried, so the result becomes unknown,
        // not failed.
        m_testOk.reset();
        setError(QStringLiteral("printers.invalidAddress"));
        emit changed();
        co_return;
    }
    // Shared because std::function needs a copyable target. The copy inside the lambda keeps the
    // transport alive until sending has ended.
    std::shared_ptr<RawPrinterTransport> transport = m_services.networkTransport(address->host, address->port);
    std::function<QCoro::Task<void>()> send = [transport]() { return transport->send(kTestBytes); };
    QCoro::Task<void> test = runTest(std::move(send));
    co_await std::move(test);
}

QCoro::Task<void> PrinterWizardState::runBluetoothTest()
{
    if (m_testing || !m_selectedAddress || m_selectedAddress->isEmpty())
        co_return;
    const QString address = *m_selectedAddress;
    // Captures copies, so the probe needs neither this object nor a selection that may change
    // meanwhile.
    std::function<QCoro::Task<void>()> probe = [bt = bluetooth(), address]() { return bt.probe(address); };
    QCoro::Task<void> test = runTest(std::move(probe));
    co_await std::move(test);
}

// Runs either test and sorts its end into three results: success sets true, a PrintFailure sets
// false with a message, and any other exception leaves the result unset.
QCoro::Task<void> PrinterWizardState::runTest(std::function<QCoro::Task<void>()> send)
{
    QPointer<PrinterWizardState> self(this);
    m_testing = true;
    m_testOk.reset();
    m_stepError.reset();
    emit changed();

    bool ok = false;
    std::optional<QString> failureKey;
    // Held until the state is tidied up. Throwing straight from the handler would skip that and
    // leave m_testing set, which blocks every later test.
    std::exception_ptr other;
    try {
        QCoro::Task<void> sending = send();
        co_await std::move(sending);
        ok = true;
    } catch (const PrintFailure &failure) {
        ErrorReporter::report(failure, kContext + QStringLiteral(".test"));
        failureKey = failure.i18nKey();
    } catch (...) {
        other = std::current_exception();
    }
    if (self && !self->m_viewGone) {
        self->m_testing = false;
        if (ok) {
            self->m_testOk = true;
        } else if (failureKey) {
            self->m_testOk = false;
            self->setError(*failureKey);
        }
        emit self->changed();
    }
    // Not a printing failure: the app's own error handling takes it; the result stays unknown.
    if (other)
        std::rethrow_exception(other);
}

void PrinterWizardState::openBluetoothSettings(bool privacy)
{
    // The channel's end is copied into the task: it outlives this call.
    runDetached([](BluetoothPrinting printing, bool privacy) -> QCoro::Task<void> {
        // The lambda captures nothing on purpose of lifetime: captures would vanish with the
        // temporary lambda, while parameters live in the coroutine until it ends.
        QCoro::Task<void> opening = printing.openSettings(privacy);
        co_await std::move(opening);
    }(bluetooth(), privacy), kContext + QStringLiteral(".openSettings"));
}

QCoro::Task<std::optional<PrinterProfile>> showPrinterWizard(QObject *context, std::optional<PrinterProfile> existing)
{
    // Empty services make the constructor fall back to the shared ones.
    return showPrinterWizard(context, std::move(existing), PrinterWizardServices());
}

QCoro::Task<std::optional<PrinterProfile>> showPrinterWizard(QObject *context, std::optional<PrinterProfile> existing,
                                                             PrinterWizardServices services)
{
    auto *state = new PrinterWizardState(std::move(existing), std::move(services));
    // Taken before the dialog opens, so the wait below uses this copy and doesn't touch the state,
    // which may be destroyed in the meantime.
    const Completer<std::optional<PrinterProfile>> answer = state->result();
    QObject *dialog = openDialogView(context, QStringLiteral("features/settings/printers/PrinterWizardDialog.qml"),
                                     state, QStringLiteral("showPrinterWizard"));
    // No dialog means nobody could ever answer, so the wait is skipped.
    if (!dialog)
        co_return std::nullopt;
    // Passing state as the context drops the connection if the state is destroyed first, so the
    // lambda can't run on a dead object. If the window closes without a choice, viewGone() gives
    // the empty answer that ends the wait.
    QObject::connect(dialog, &QObject::destroyed, state, [state] { state->viewGone(); });
    std::optional<PrinterProfile> saved = co_await answer;
    co_return saved;
}

} // namespace tillora
