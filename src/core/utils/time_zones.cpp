/*
 * Holds the table of time zones a shop can choose and derives offsets, per-country lists and
 * display text from it. Offsets are whole minutes, positive east of UTC and negative west of it.
 * Lookup by zone id goes through a hash built once from the table, while the country list is
 * filtered by comparing each row with the name of the market found for the key. The default market
 * supplies the offset for any id that is not in the table.
 */
#include "time_zones.h"

#include "markets.h"

#include <QHash>

#include <cstdlib>

namespace tillora {

// Each row has a zone id, a country and an offset in minutes: Nepal's 345 is 5 * 60 + 45, or
// +05:45. Places that change their clocks carry the standard-time value, such as -300 for New
// York. The country text must equal the market's name exactly, or shopTimeZonesForCountry will not
// find the row.
const QList<ShopTimeZone> &kShopTimeZones()
{
    static const QList<ShopTimeZone> zones = {
        {QStringLiteral("Asia/Dhaka"), QStringLiteral("Bangladesh"), 360},
        {QStringLiteral("Asia/Kolkata"), QStringLiteral("India"), 330},
        {QStringLiteral("Asia/Karachi"), QStringLiteral("Pakistan"), 300},
        {QStringLiteral("Asia/Kathmandu"), QStringLiteral("Nepal"), 345},
        {QStringLiteral("Asia/Singapore"), QStringLiteral("Singapore"), 480},
        {QStringLiteral("Asia/Dubai"), QStringLiteral("United Arab Emirates"), 240},
        {QStringLiteral("Asia/Riyadh"), QStringLiteral("Saudi Arabia"), 180},
        {QStringLiteral("Asia/Qatar"), QStringLiteral("Qatar"), 180},
        {QStringLiteral("Asia/Kuwait"), QStringLiteral("Kuwait"), 180},
        {QStringLiteral("Asia/Muscat"), QStringLiteral("Oman"), 240},
        {QStringLiteral("Asia/Bahrain"), QStringLiteral("Bahrain"), 180},
        {QStringLiteral("Europe/London"), QStringLiteral("United Kingdom"), 0},
        {QStringLiteral("America/New_York"), QStringLiteral("United States"), -300},
        {QStringLiteral("America/Chicago"), QStringLiteral("United States"), -360},
        {QStringLiteral("America/Denver"), QStringLiteral("United States"), -420},
        {QStringLiteral("America/Phoenix"), QStringLiteral("United States"), -420},
        {QStringLiteral("America/Los_Angeles"), QStringLiteral("United States"), -480},
        {QStringLiteral("America/Anchorage"), QStringLiteral("United States"), -540},
        {QStringLiteral("Pacific/Honolulu"), QStringLiteral("United States"), -600},
        {QStringLiteral("America/St_Johns"), QStringLiteral("Canada"), -210},
        {QStringLiteral("America/Halifax"), QStringLiteral("Canada"), -240},
        {QStringLiteral("America/Toronto"), QStringLiteral("Canada"), -300},
        {QStringLiteral("America/Winnipeg"), QStringLiteral("Canada"), -360},
        {QStringLiteral("America/Edmonton"), QStringLiteral("Canada"), -420},
        {QStringLiteral("America/Vancouver"), QStringLiteral("Canada"), -480},
        {QStringLiteral("Australia/Sydney"), QStringLiteral("Australia"), 600},
        {QStringLiteral("Australia/Brisbane"), QStringLiteral("Australia"), 600},
        {QStringLiteral("Australia/Adelaide"), QStringLiteral("Australia"), 570},
        {QStringLiteral("Australia/Darwin"), QStringLiteral("Australia"), 570},
        {QStringLiteral("Australia/Perth"), QStringLiteral("Australia"), 480},
        {QStringLiteral("Pacific/Auckland"), QStringLiteral("New Zealand"), 720},
        {QStringLiteral("Europe/Dublin"), QStringLiteral("Ireland"), 0},
        {QStringLiteral("Europe/Madrid"), QStringLiteral("Spain"), 60},
        {QStringLiteral("Atlantic/Canary"), QStringLiteral("Spain"), 0},
        {QStringLiteral("Europe/Rome"), QStringLiteral("Italy"), 60},
        {QStringLiteral("Europe/Lisbon"), QStringLiteral("Portugal"), 0},
        {QStringLiteral("Atlantic/Azores"), QStringLiteral("Portugal"), -60},
    };
    return zones;
}

int defaultTimezoneOffsetMinutes()
{
    // Read from the market table once and then kept, so the default is defined in one place and
    // not repeated here.
    static const int offset = kDefaultMarket().utcOffsetMinutes;
    return offset;
}

int zoneOffsetMinutes(const QString &zoneId)
{
    // Built on the first call. Ids have to be unique in the table, since a later row with the same
    // id would replace the earlier offset.
    static const QHash<QString, int> offsets = [] {
        QHash<QString, int> map;
        for (const ShopTimeZone &zone : kShopTimeZones())
            map.insert(zone.id, zone.utcOffsetMinutes);
        return map;
    }();
    // A missing id is not reported: "asia/dhaka" differs in case from the table's id and quietly
    // gets the default offset.
    return offsets.value(zoneId, defaultTimezoneOffsetMinutes());
}

// Matches keep their table order, so Canada starts with St. John's and ends with Vancouver. The
// result is empty when no row carries the market's name, so a new market needs at least one row
// above.
QList<ShopTimeZone> shopTimeZonesForCountry(const std::optional<QString> &countryKey)
{
    const QString name = marketFor(countryKey).name;
    QList<ShopTimeZone> result;
    for (const ShopTimeZone &zone : kShopTimeZones())
        if (zone.country == name)
            result.append(zone);
    return result;
}

QString formatUtcOffset(int minutes)
{
    // The sign is split off before dividing, because in C++ both the quotient and the remainder of
    // a negative number are negative or zero. For -210 the magnitude 210 gives 3 and 30, hence
    // "UTC-03:30"; dividing -210 directly would put a minus sign into both parts. Zero takes the
    // plus sign.
    const int magnitude = std::abs(minutes);
    return QStringLiteral("UTC%1%2:%3")
        .arg(minutes < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

} // namespace tillora
