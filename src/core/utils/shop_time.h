#pragma once

#include "domain/date_time.h"
#include "domain/user_info.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

#include <optional>
#include <utility>

namespace tillora {

// Shop time. A shop works on its own clock: UTC plus its zone's fixed offset. Such wall-clock
// values ("shop date-times") are carried in DateTime values whose UTC fields are the shop's
// local fields, so their ISO text ends in "Z"; they are never converted with a time zone.
// Real instants are ordinary UTC DateTime values. "Now" always comes from Clock::shared().

// The shop's zone id: the organisation's zone when set (not blank; returned as stored), else the
// zone of the user's country's market; the default market's zone when there is no user.
QString shopTimeZone(const UserInfo *user);
inline QString shopTimeZone(const std::optional<UserInfo> &user)
{
    return shopTimeZone(user ? &*user : nullptr);
}
// The zone of the market the key names; the default market's for a missing or unknown key.
QString timeZoneForCountry(const std::optional<QString> &countryKey);

// Shop date-time of now.
DateTime localNow(const QString &zoneId);
// The shop's wall clock at a real instant (an outbox row's creation time), so it can be written
// with formatShopInstant: Asia/Dhaka at 09:00 UTC reads 15:00. The microseconds are kept.
DateTime shopWallClock(const DateTime &instant, const QString &zoneId);
// The real instant at which the shop's current day began (Asia/Dhaka: 18:00 UTC the day before).
DateTime shopDayStartedAt(const QString &zoneId);
// The shop's current calendar day as wall-clock bounds, not shifted by the offset:
// ("2025-03-01T00:00:00.000Z", "2025-03-01T23:59:59.999Z").
std::pair<QString, QString> todayRange(const QString &zoneId);

// An API timestamp: with "Z" or an offset, that instant; without a zone, the same fields taken
// as UTC with the fraction of a second dropped; nothing when the text is not ISO 8601.
std::optional<DateTime> parseShopTimestamp(const std::optional<QString> &text);
// A day as a calendar hands it over: a QDate, a QDateTime's own date, or a "yyyy-MM-dd" text;
// an invalid QDate for anything else.
QDate calendarDay(const QVariant &day);
// A day as the API, the date fields and the stored ranges write it: "2025-03-07", the year padded
// to four digits ("0987-12-31").
QString dayKey(const QDate &day);
// The day of a shop date-time, from its own fields: it carries the shop's wall clock as UTC.
QString dayKey(const DateTime &value);
// The locale whose calendar words (month and day names, AM/PM) a language writes dates with:
// the language's own, US English for "en" and for a code QLocale does not know.
QLocale calendarLocale(const QString &language);
// QLocale::toString in the language's calendar words, with Latin digits except for "bn", which
// writes its own ("5 mar 2025" in "es", "5 مارس 2025" in "ar", "৫ মার্চ ২০২৫" in "bn").
QString formatInLanguage(const QDateTime &value, const QString &format, const QString &language);
QString formatInLanguage(const QDate &value, const QString &format, const QString &language);

// "5 Mar 2025, 3:07 PM" from the value's own fields, in the language's calendar words;
// years after 2099 mean "never" and print "No Expiry" (translated).
QString formatShopInstant(const DateTime &value, const QString &language);
// formatShopInstant of the parsed timestamp; a text that does not parse comes back as it is.
QString formatShopDate(const QString &timestamp, const QString &language);
// "5 Mar 2025" from the value's own fields.
QString formatShopDateOnly(const DateTime &value, const QString &language);

} // namespace tillora
