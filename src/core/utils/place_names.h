#pragma once

#include <QString>

namespace tillora {

// Names of places (countries, time-zone cities) in an interface language, from the Unicode locale data the
// system ships. Stored values stay the codes, English market names and IANA ids; only what is shown changes.

// The country of a two-letter code in `language` ("BD" in "ar" gives "بنغلاديش"); an empty text when the
// locale data has no name for it in that language.
QString localizedCountryName(const QString &code, const QString &language);

// The place a time-zone id stands for in `language` ("Asia/Dhaka" in "bn" gives "ঢাকা"): the zone's city as the
// locale data writes it, else the id's last part with spaces for "_". An id that is no zone gives an empty text.
QString localizedZoneCity(const QString &zoneId, const QString &language);

// What the pickers and settings show. English keeps the market's own name and the zone id, as stored; any other
// language shows the localized name, or the English one when the locale data has none.
QString shownCountryName(const QString &code, const QString &englishName, const QString &language);
QString shownZoneName(const QString &zoneId, const QString &language);

} // namespace tillora
