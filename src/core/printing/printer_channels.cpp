/*
 * Turns printer requests into method calls on two message channels, one for Bluetooth and one for
 * USB, and turns the loosely typed answers back into flags, device lists or PrintFailure
 * exceptions. Requests go through call(), the one place where a channel error changes into a
 * PrintFailure. The yes/no questions swallow failures, while listing, probing and writing let them
 * reach the caller. The transports sit on top: each keeps one device's address or name with its
 * own printing object, and send() passes the raw bytes to that object's write().
 */
#include "printer_channels.h"

#include "platform/message_channel.h"
#include "platform/url_launcher.h"
#include "print_failure.h"

#include <QUrl>

#include <algorithm>

namespace tillora {

namespace {

// An unlisted code becomes unknown, but its text survives in the message.
PrintFailure mapChannelError(const ChannelError &error)
{
    const QString &code = error.code();
    if (code == ChannelError::kNoHandler || code == ChannelError::kNotImplemented)
        return PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no channel"));
    PrintFailureCode mapped = PrintFailureCode::unknown;
    if (code == QLatin1String("unavailable"))
        mapped = PrintFailureCode::unavailable;
    else if (code == QLatin1String("permission_denied"))
        mapped = PrintFailureCode::permissionDenied;
    else if (code == QLatin1String("not_found"))
        mapped = PrintFailureCode::notFound;
    else if (code == QLatin1String("connect_failed"))
        mapped = PrintFailureCode::connectFailed;
    else if (code == QLatin1String("write_failed"))
        mapped = PrintFailureCode::writeFailed;
    // The message is never dropped silently: "write_failed" with an empty message gives
    // writeFailed with the text "write_failed".
    return PrintFailure(mapped, error.message().isEmpty() ? code : error.message());
}

// Invokes a method; channel errors become PrintFailure, anything else passes through.
QCoro::Task<QVariant> call(ChannelRegistry *registry, QString channel, QString method, QVariantMap arguments)
{
    // Lives in the coroutine frame, so the endpoint is still there when the call resumes after the
    // wait.
    const MessageChannel endpoint(channel, registry);
    try {
        QCoro::Task<QVariant> invoked = endpoint.invoke(method, arguments);
        // Awaited inside the try, because a failure of the native end surfaces here, on
        // resumption, and not when invoke returns.
        co_return co_await std::move(invoked);
    } catch (const ChannelError &error) {
        throw mapChannelError(error);
    }
}

// Folds every failure into false, including the PrintFailure that call() throws, so callers can't
// tell a refusal from a missing channel.
QCoro::Task<bool> askBool(ChannelRegistry *registry, QString method)
{
    try {
        QCoro::Task<QVariant> asked = call(registry, BluetoothPrinting::kChannel, method, {});
        const QVariant answer = co_await std::move(asked);
        // Strict on type: an answer of 1 or "true" counts as false, since QVariant's own
        // conversion would accept both.
        co_return answer.typeId() == QMetaType::Bool && answer.toBool();
    } catch (...) {
        co_return false;
    }
}

// Takes whole-number variants only; a missing key, a double or a string such as "1664" gives 0,
// which isLikelyPrinter treats as an unknown class.
int intOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toInt();
    default:
        return 0;
    }
}

bool isTrue(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool && value.toBool();
}

bool isText(const QVariant &value)
{
    return value.typeId() == QMetaType::QString;
}

} // namespace

// The tests run from strongest evidence to weakest, so their order matters. Major 0x600 with
// device class 0x680 passes at once, as 0x680 & 0x80 is not zero.
bool BondedBtDevice::isLikelyPrinter() const
{
    if (majorClass == 0x600 && (deviceClass & 0x80))
        return true;
    // Checked before spp, so major 0x200 is refused even when spp is set. 0x600 and 0 are not
    // listed: those devices fall through to the tests below.
    static const int notPrinters[] = {0x100, 0x200, 0x300, 0x400, 0x500, 0x700, 0x800, 0x900};
    if (std::find(std::begin(notPrinters), std::end(notPrinters), majorClass) != std::end(notPrinters))
        return false;
    if (spp)
        return true;
    // A device that reported no class gets the benefit of the doubt; major 0x600 with class 0x600
    // and no spp ends here as false.
    return deviceClass == 0;
}

BluetoothPrinting::BluetoothPrinting(ChannelRegistry *registry, UrlLauncher *launcher)
    : m_registry(registry), m_launcher(launcher)
{
}

QCoro::Task<bool> BluetoothPrinting::isAvailable() const
{
    return askBool(m_registry, QStringLiteral("isAvailable"));
}

QCoro::Task<bool> BluetoothPrinting::ensurePermission() const
{
    return askBool(m_registry, QStringLiteral("ensurePermission"));
}

// Anything but a list yields no devices, and an entry that is not a map has no address and is
// skipped, so one bad entry doesn't lose the rest.
QList<BondedBtDevice> BluetoothPrinting::parseDevices(const QVariant &answer)
{
    QList<BondedBtDevice> devices;
    for (const QVariant &entry : answer.toList()) {
        const QVariantMap map = entry.toMap();
        const QVariant address = map.value(QStringLiteral("address"));
        if (!isText(address) || address.toString().isEmpty())
            continue;
        BondedBtDevice device;
        device.address = address.toString();
        const QVariant name = map.value(QStringLiteral("name"));
        // The name is never empty: the address stands in for it.
        device.name = isText(name) && !name.toString().isEmpty() ? name.toString() : device.address;
        device.deviceClass = intOf(map.value(QStringLiteral("deviceClass")));
        device.majorClass = intOf(map.value(QStringLiteral("majorClass")));
        device.spp = isTrue(map.value(QStringLiteral("spp")));
        devices.append(device);
    }
    return devices;
}

// Unlike isAvailable, this throws PrintFailure, so an empty list means that the call went through
// but gave no usable entry.
QCoro::Task<QList<BondedBtDevice>> BluetoothPrinting::bondedDevices() const
{
    QCoro::Task<QVariant> asked = call(m_registry, kChannel, QStringLiteral("bondedDevices"), {});
    const QVariant answer = co_await std::move(asked);
    co_return parseDevices(answer);
}

// Success is simply finishing without a PrintFailure; the answer itself is discarded.
QCoro::Task<void> BluetoothPrinting::probe(QString address) const
{
    QVariantMap arguments{{QStringLiteral("address"), address}};
    QCoro::Task<QVariant> asked = call(m_registry, kChannel, QStringLiteral("probe"), std::move(arguments));
    co_await std::move(asked);
}

// The channel's method is called "print", not "write"; the argument keys are part of the agreement
// with the native end.
QCoro::Task<void> BluetoothPrinting::write(QString address, QByteArray bytes) const
{
    QVariantMap arguments{{QStringLiteral("address"), address}, {QStringLiteral("bytes"), bytes}};
    QCoro::Task<QVariant> asked = call(m_registry, kChannel, QStringLiteral("print"), std::move(arguments));
    co_await std::move(asked);
}

QCoro::Task<void> BluetoothPrinting::openSettings(bool privacy) const
{
    Q_UNUSED(privacy); // the Linux desktops have no separate Bluetooth privacy page
    if (!m_launcher)
        co_return;
    // Fixed addresses only: nothing from outside reaches a command line.
    const QList<QUrl> candidates = {QUrl(QStringLiteral("systemsettings://kcm_bluetooth"))};
    // The first address the launcher can open is the only one tried; with none, the call ends
    // quietly.
    for (const QUrl &url : candidates) {
        if (!m_launcher->canLaunch(url))
            continue;
        try {
            QCoro::Task<bool> launched = m_launcher->launch(url, UrlLauncher::Mode::PlatformDefault);
            co_await std::move(launched);
        } catch (...) {
        }
        // Reached after a failed or throwing launch too, so later candidates are not tried then.
        co_return;
    }
}

UsbPrinting::UsbPrinting(ChannelRegistry *registry) : m_registry(registry) {}

// The label falls back to the device name, and numbers of an unexpected type become 0.
QList<UsbPrinterDevice> UsbPrinting::parseDevices(const QVariant &answer)
{
    QList<UsbPrinterDevice> devices;
    for (const QVariant &entry : answer.toList()) {
        const QVariantMap map = entry.toMap();
        const QVariant name = map.value(QStringLiteral("deviceName"));
        if (!isText(name))
            continue;
        UsbPrinterDevice device;
        device.deviceName = name.toString();
        const QVariant label = map.value(QStringLiteral("label"));
        device.label = isText(label) && !label.toString().isEmpty() ? label.toString() : device.deviceName;
        device.vendorId = intOf(map.value(QStringLiteral("vendorId")));
        device.productId = intOf(map.value(QStringLiteral("productId")));
        device.isPrinterClass = isTrue(map.value(QStringLiteral("isPrinterClass")));
        devices.append(device);
    }
    // Brings printer-class devices to the front and keeps the reported order within both groups: A
    // no, B yes, C no, D yes becomes B, D, A, C.
    std::stable_sort(devices.begin(), devices.end(), [](const UsbPrinterDevice &a, const UsbPrinterDevice &b) {
        return a.isPrinterClass && !b.isPrinterClass;
    });
    return devices;
}

QCoro::Task<QList<UsbPrinterDevice>> UsbPrinting::listDevices() const
{
    QCoro::Task<QVariant> asked = call(m_registry, kChannel, QStringLiteral("listDevices"), {});
    const QVariant answer = co_await std::move(asked);
    co_return parseDevices(answer);
}

QCoro::Task<void> UsbPrinting::write(QString deviceName, QByteArray bytes) const
{
    QVariantMap arguments{{QStringLiteral("deviceName"), deviceName}, {QStringLiteral("bytes"), bytes}};
    QCoro::Task<QVariant> asked = call(m_registry, kChannel, QStringLiteral("print"), std::move(arguments));
    co_await std::move(asked);
}

BluetoothPrinterTransport::BluetoothPrinterTransport(QString address, BluetoothPrinting printing)
    : m_address(std::move(address)), m_printing(printing)
{
}

// Uses m_address and m_printing after the first wait, so the transport must outlive the returned
// task. Since ensurePermission turns errors into false, a missing channel also ends as
// permissionDenied here.
QCoro::Task<void> BluetoothPrinterTransport::send(QByteArray bytes)
{
    QCoro::Task<bool> asked = m_printing.ensurePermission();
    if (!co_await std::move(asked))
        throw PrintFailure(PrintFailureCode::permissionDenied);
    QCoro::Task<void> written = m_printing.write(m_address, std::move(bytes));
    co_await std::move(written);
}

UsbPrinterTransport::UsbPrinterTransport(QString deviceName, UsbPrinting printing)
    : m_deviceName(std::move(deviceName)), m_printing(printing)
{
}

// Has no permission step: a refusal by the native end arrives as the PrintFailure thrown by
// write().
QCoro::Task<void> UsbPrinterTransport::send(QByteArray bytes)
{
    QCoro::Task<void> written = m_printing.write(m_deviceName, std::move(bytes));
    co_await std::move(written);
}

} // namespace tillora
