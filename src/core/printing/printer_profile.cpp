#include "printer_profile.h"

#include <QRegularExpression>

#include <algorithm>

namespace tillora {

QString printerRoleName(PrinterRole role)
{
    return role == PrinterRole::label ? QStringLiteral("label") : QStringLiteral("receipt");
}

std::optional<PrinterRole> printerRoleFromName(const QString &name)
{
    if (name == QLatin1String("receipt"))
        return PrinterRole::receipt;
    if (name == QLatin1String("label"))
        return PrinterRole::label;
    return std::nullopt;
}

QString printerTransportName(PrinterTransportType transport)
{
    switch (transport) {
    case PrinterTransportType::network:
        return QStringLiteral("network");
    case PrinterTransportType::bluetooth:
        return QStringLiteral("bluetooth");
    case PrinterTransportType::usb:
        return QStringLiteral("usb");
    case PrinterTransportType::system:
        break;
    }
    return QStringLiteral("system");
}

std::optional<PrinterTransportType> printerTransportFromName(const QString &name)
{
    for (auto t : {PrinterTransportType::network, PrinterTransportType::bluetooth, PrinterTransportType::usb,
                   PrinterTransportType::system}) {
        if (name == printerTransportName(t))
            return t;
    }
    return std::nullopt;
}

OrderedJson PrinterProfile::toJson() const
{
    OrderedJson json = OrderedJson::object({
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("role"), roleName()},
        {QStringLiteral("transport"), transportName()},
        {QStringLiteral("address"), address},
    });
    // The one field left out rather than written as null when it has no value.
    if (deviceLabel)
        json.insert(QStringLiteral("deviceLabel"), *deviceLabel);
    json.insert(QStringLiteral("paperWidthMm"), paperWidthMm);
    json.insert(QStringLiteral("labelHeightMm"), labelHeightMm);
    json.insert(QStringLiteral("autoCut"), autoCut);
    json.insert(QStringLiteral("drawerKick"), drawerKick);
    json.insert(QStringLiteral("feedLines"), feedLines);
    return json;
}

namespace {

std::optional<QString> nonEmptyText(const OrderedJson &value)
{
    if (value.kind() != OrderedJson::Kind::String)
        return std::nullopt;
    QString text = value.toJsonValue().toString();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

// An integer written without a fraction (80, not 80.0), as stored.
std::optional<qint64> integer(const OrderedJson &value)
{
    if (value.kind() != OrderedJson::Kind::Integer)
        return std::nullopt;
    return value.toJsonValue().toInteger();
}

bool isTrue(const OrderedJson &value)
{
    return value.kind() == OrderedJson::Kind::Bool && value.toJsonValue().toBool();
}

} // namespace

std::optional<PrinterProfile> PrinterProfile::fromJson(const OrderedJson &value)
{
    if (value.kind() != OrderedJson::Kind::Object)
        return std::nullopt;
    const auto id = nonEmptyText(value.value(QStringLiteral("id")));
    const auto name = nonEmptyText(value.value(QStringLiteral("name")));
    const auto address = nonEmptyText(value.value(QStringLiteral("address")));
    if (!id || !name || !address)
        return std::nullopt;
    const OrderedJson roleValue = value.value(QStringLiteral("role"));
    const OrderedJson transportValue = value.value(QStringLiteral("transport"));
    if (roleValue.kind() != OrderedJson::Kind::String || transportValue.kind() != OrderedJson::Kind::String)
        return std::nullopt;
    const auto role = printerRoleFromName(roleValue.toJsonValue().toString());
    const auto transport = printerTransportFromName(transportValue.toJsonValue().toString());
    if (!role || !transport)
        return std::nullopt;
    const auto paperWidth = integer(value.value(QStringLiteral("paperWidthMm")));
    if (!paperWidth || *paperWidth < 20 || *paperWidth > 120)
        return std::nullopt;

    PrinterProfile profile;
    profile.id = *id;
    profile.name = *name;
    profile.role = *role;
    profile.transport = *transport;
    profile.address = *address;
    const OrderedJson label = value.value(QStringLiteral("deviceLabel"));
    if (label.kind() == OrderedJson::Kind::String)
        profile.deviceLabel = label.toJsonValue().toString();
    profile.paperWidthMm = int(*paperWidth);
    const auto labelHeight = integer(value.value(QStringLiteral("labelHeightMm")));
    profile.labelHeightMm = labelHeight && *labelHeight >= 0 && *labelHeight <= 300 ? int(*labelHeight) : 0;
    profile.autoCut = isTrue(value.value(QStringLiteral("autoCut")));
    profile.drawerKick = isTrue(value.value(QStringLiteral("drawerKick")));
    const auto feed = integer(value.value(QStringLiteral("feedLines")));
    profile.feedLines = feed ? int(std::clamp<qint64>(*feed, 0, 12)) : kDefaultFeedLines;
    return profile;
}

namespace {

// A decimal integer with blanks allowed around it; nothing else (no sign, no fraction).
std::optional<int> parsePort(const QString &text)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty() || digits.size() > 5)
        return std::nullopt;
    int port = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        port = port * 10 + (c.unicode() - '0');
    }
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

} // namespace

std::optional<NetworkAddress> parseNetworkAddress(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    NetworkAddress address;
    const qsizetype colon = trimmed.lastIndexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const auto port = parsePort(trimmed.mid(colon + 1));
        if (!port)
            return std::nullopt;
        address.host = trimmed.left(colon);
        address.port = *port;
    } else {
        address.host = trimmed;
        address.port = kDefaultPrinterPort;
    }
    if (!isValidHost(address.host))
        return std::nullopt;
    return address;
}

bool isValidHost(const QString &host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    // ASCII digits and \z (not $, which also matches before a final line break): the host
    // part after a split is not trimmed again, so "printer\n:9100" must not pass.
    static const QRegularExpression quad(QStringLiteral("\\A([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\z"));
    static const QRegularExpression name(
        QStringLiteral("\\A[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*\\z"));
    const auto dotted = quad.match(host);
    if (dotted.hasMatch()) {
        for (int i = 1; i <= 4; ++i) {
            if (dotted.captured(i).toInt() > 255)
                return false;
        }
        return true;
    }
    return name.match(host).hasMatch();
}

} // namespace tillora
