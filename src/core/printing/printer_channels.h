#pragma once

#include "raw_printer_transport.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tillora {

class ChannelRegistry;
class UrlLauncher;

// A paired Bluetooth device as the runner reports it.
struct BondedBtDevice {
    QString name;
    QString address;
    int deviceClass = 0;
    int majorClass = 0;
    bool spp = false;

    bool isLikelyPrinter() const;
    bool operator==(const BondedBtDevice &) const = default;
};

// A USB device offered by the native side.
struct UsbPrinterDevice {
    QString deviceName;
    QString label;
    int vendorId = 0;
    int productId = 0;
    bool isPrinterClass = false;
    bool operator==(const UsbPrinterDevice &) const = default;
};

// The app's end of "tillora/printer_bt". Failures are PrintFailure: no native end (or a method
// it lacks) is unavailable "no channel"; native codes map to the failure codes.
class BluetoothPrinting {
public:
    static inline const QString kChannel = QStringLiteral("tillora/printer_bt");

    // registry: null means the process-wide one.
    explicit BluetoothPrinting(ChannelRegistry *registry = nullptr, UrlLauncher *launcher = nullptr);

    // Never fail: no end, an error or no answer is false.
    QCoro::Task<bool> isAvailable() const;
    QCoro::Task<bool> ensurePermission() const;
    QCoro::Task<QList<BondedBtDevice>> bondedDevices() const;
    QCoro::Task<void> probe(QString address) const;
    QCoro::Task<void> write(QString address, QByteArray bytes) const;
    // The desktop's Bluetooth settings, where one is known; the outcome is ignored.
    QCoro::Task<void> openSettings(bool privacy) const;

    static QList<BondedBtDevice> parseDevices(const QVariant &answer);

private:
    ChannelRegistry *m_registry;
    UrlLauncher *m_launcher;
};

// The app's end of "tillora/printer_usb" (no native end on this desktop: every call fails
// with unavailable "no channel").
class UsbPrinting {
public:
    static inline const QString kChannel = QStringLiteral("tillora/printer_usb");

    explicit UsbPrinting(ChannelRegistry *registry = nullptr);
    QCoro::Task<QList<UsbPrinterDevice>> listDevices() const;
    QCoro::Task<void> write(QString deviceName, QByteArray bytes) const;

    static QList<UsbPrinterDevice> parseDevices(const QVariant &answer);

private:
    ChannelRegistry *m_registry;
};

class BluetoothPrinterTransport final : public RawPrinterTransport {
public:
    BluetoothPrinterTransport(QString address, BluetoothPrinting printing);
    // Asks for permission first; refused: permissionDenied with no message, nothing sent.
    QCoro::Task<void> send(QByteArray bytes) override;

private:
    QString m_address;
    BluetoothPrinting m_printing;
};

class UsbPrinterTransport final : public RawPrinterTransport {
public:
    UsbPrinterTransport(QString deviceName, UsbPrinting printing);
    QCoro::Task<void> send(QByteArray bytes) override;

private:
    QString m_deviceName;
    UsbPrinting m_printing;
};

} // namespace tillora
