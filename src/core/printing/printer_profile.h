#pragma once

#include "domain/json_writer.h"

#include <QObject>
#include <QString>

#include <optional>

namespace tillora {

// What a printer prints (in this order).
enum class PrinterRole { receipt, label };
// How a printer is reached (in this order).
enum class PrinterTransportType { network, bluetooth, usb, system };

QString printerRoleName(PrinterRole role);
std::optional<PrinterRole> printerRoleFromName(const QString &name);
QString printerTransportName(PrinterTransportType transport);
std::optional<PrinterTransportType> printerTransportFromName(const QString &name);

// One configured printer, as stored under "printer_profiles".
struct PrinterProfile {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString roleName READ roleName)
    Q_PROPERTY(QString transportName READ transportName)
    Q_PROPERTY(QString address MEMBER address)
    Q_PROPERTY(QString deviceLabel READ deviceLabelText)
    Q_PROPERTY(int paperWidthMm MEMBER paperWidthMm)
    Q_PROPERTY(int labelHeightMm MEMBER labelHeightMm)
    Q_PROPERTY(bool autoCut MEMBER autoCut)
    Q_PROPERTY(bool drawerKick MEMBER drawerKick)
    Q_PROPERTY(int feedLines MEMBER feedLines)
public:
    static constexpr int kDefaultFeedLines = 3;

    QString id;
    QString name; // for the system transport also the system printer's name
    PrinterRole role = PrinterRole::receipt;
    PrinterTransportType transport = PrinterTransportType::network;
    // network: host[:port]; bluetooth: the device address; usb: the device name; system: the
    // operating system's queue.
    QString address;
    std::optional<QString> deviceLabel; // for display only
    int paperWidthMm = 80;  // 20..120
    int labelHeightMm = 0;  // 0..300; 0 for receipt printers
    bool autoCut = false;
    bool drawerKick = false;
    int feedLines = kDefaultFeedLines; // 0..12

    QString roleName() const { return printerRoleName(role); }
    QString transportName() const { return printerTransportName(transport); }
    QString deviceLabelText() const { return deviceLabel.value_or(QString()); }

    // Keys in the stored order; "deviceLabel" only when there is one.
    OrderedJson toJson() const;
    // Nothing for an element that cannot be a profile; out-of-range optional values fall
    // back as stored profiles always did. Never throws.
    static std::optional<PrinterProfile> fromJson(const OrderedJson &value);

    bool operator==(const PrinterProfile &) const = default;
};

// A network printer's address: host, or host ":" port (9100 when no port is given).
struct NetworkAddress {
    QString host;
    int port = 9100;
    bool operator==(const NetworkAddress &) const = default;
};

inline constexpr int kDefaultPrinterPort = 9100;

std::optional<NetworkAddress> parseNetworkAddress(const QString &text);
// A dotted IPv4 quad or a DNS host name of 1..253 characters.
bool isValidHost(const QString &host);

} // namespace tillora
