#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tillora {

// A selectable shop time zone. Shops keep one fixed offset all year: there are no
// daylight-saving rules. `country` is the English market name.
struct ShopTimeZone {
    QString id;
    QString country;
    int utcOffsetMinutes;

    friend bool operator==(const ShopTimeZone &, const ShopTimeZone &) = default;
};

// The zones a shop can choose, in picker order.
const QList<ShopTimeZone> &kShopTimeZones();

// The offset of a zone id from the table (exact, case-sensitive); a zone not in the table gets
// the default market's offset.
int zoneOffsetMinutes(const QString &zoneId);
// The default market's offset (+06:00).
int defaultTimezoneOffsetMinutes();

// The zones of the market the key names (code or English name); an unknown or missing key
// gives the default market's.
QList<ShopTimeZone> shopTimeZonesForCountry(const std::optional<QString> &countryKey);

// "UTC+05:45", "UTC-03:30", "UTC+00:00".
QString formatUtcOffset(int minutes);

} // namespace tillora
