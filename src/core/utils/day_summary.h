#pragma once

#include "domain/date_time.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace tillora {

// A time of day on the shop's clock.
struct ClockTime {
    int hour = 0;   // 0..23
    int minute = 0; // 0..59

    // "09:05"
    QString toString() const;

    friend bool operator==(const ClockTime &, const ClockTime &) = default;
};

inline size_t qHash(const ClockTime &time, size_t seed = 0) noexcept
{
    return qHashMulti(seed, time.hour, time.minute);
}

// Used when the shop's own closing time is missing or unreadable.
inline constexpr const char *kDefaultClosingTime = "21:00";

// "9:05" or "09:05" (blanks around allowed); anything else, or an hour or minute out of
// range, gives nothing.
std::optional<ClockTime> parseClockTime(const std::optional<QString> &text);

// Minutes since midnight of a shop date-time, from its own fields.
int minutesIntoShopDay(const DateTime &shopTime);
// At or after the closing time; an unreadable closing text counts as 21:00.
bool isPastClosingTime(const DateTime &shopTime, const QString &closingTime);
// Past closing time and the summary not yet seen on this shop day.
bool shouldShowDaySummary(const QString &closingTime, const std::optional<QString> &lastSeenKey,
                          const DateTime &shopTime);

// The shop-day key "2025-03-07" from the value's own fields (the year is not padded). Shop
// days are compared by these keys.
QString shopDateKey(const DateTime &value);

// The day summary text sent through a messaging app. Amounts in the active currency, digits
// per the language ("bn": Bengali wording and digits, else English).
QString daySummaryMessage(const QString &shopName, const QString &dateLine, const QString &language, int saleCount,
                          double salesTotal, double profit, double quickSaleAmount, double totalDue);

} // namespace tillora
