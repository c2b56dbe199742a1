#pragma once

#include "domain/date_time.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tillora {

// Date bounds of the insight and expense lists. Every value here is a shop date-time (see
// shop_time.h): the shop's wall clock held in UTC fields, written with a trailing "Z" and never
// converted. Two meanings of "week" and "month" live side by side, and their names say which:
// the sales list counts its week from Sunday and its month from the 1st; the reports roll 7
// and 30 days back from today; the expenses take 7 rolling days and the month from the 1st.

// The shop date-time of the day at 00:00:00.000.
DateTime startOfShopDay(const QDate &day);
// The shop date-time of the day at 23:59:59.999.
DateTime endOfShopDay(const QDate &day);

// The Sunday on or before the day (the sales list's week begins on Sunday).
QDate sundayOnOrBefore(const QDate &day);
// The 1st of the day's month.
QDate firstOfMonth(const QDate &day);
// 1 January of the day's year.
QDate firstOfYear(const QDate &day);

// "Y-M-D" with exactly three parts, each a whole number (no zero-padding needed), built without
// a range check: month 13 or day 32 roll over into the next year or month, as do 0 and other
// out-of-range values backwards. Nothing when it does not parse or names no representable day.
std::optional<QDate> parseYmd(const QString &text);

// A shop date-time as the API's bound text: "2025-03-10T00:00:00.000Z".
QString shopBound(const DateTime &value);

} // namespace tillora
