/*
 * Decides when the end-of-day summary is due and writes its text. A closing time is parsed into
 * hour and minute, compared with the shop's clock in minutes since midnight, and combined with a
 * date key that records the day last seen. Clock and date are both read from the value's UTC
 * fields, which hold the shop's own wall time, so the two always agree on the day.
 */
#include "day_summary.h"

#include "money.h"

#include <QRegularExpression>
#include <QStringList>

namespace tillora {

QString ClockTime::toString() const
{
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

std::optional<ClockTime> parseClockTime(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // ASCII digits only: \d would also take other scripts' digits.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,2}):([0-9]{2})$"));
    const QRegularExpressionMatch m = pattern.match(text->trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern guarantees one or two digits here, so toInt cannot fail; only the range is left
    // to check.
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return ClockTime{hour, minute};
}

int minutesIntoShopDay(const DateTime &shopTime)
{
    const QTime time = shopTime.toUtc().time();
    return time.hour() * 60 + time.minute();
}

bool isPastClosingTime(const DateTime &shopTime, const QString &closingTime)
{
    // Dereferenced without a check, so kDefaultClosingTime must stay a text that parseClockTime
    // accepts.
    static const ClockTime fallback = *parseClockTime(QString::fromLatin1(kDefaultClosingTime));
    const ClockTime closing = parseClockTime(closingTime).value_or(fallback);
    // With closing at 21:00 the threshold is 1260: 20:59 gives 1259 and is not past, 21:00 is. The
    // count restarts at midnight, so the early hours of the next day are before closing again.
    return minutesIntoShopDay(shopTime) >= closing.hour * 60 + closing.minute;
}

bool shouldShowDaySummary(const QString &closingTime, const std::optional<QString> &lastSeenKey,
                          const DateTime &shopTime)
{
    // An empty lastSeenKey differs from every key, so a summary never seen is shown. The keys are
    // tested for inequality only, so a stored key from a later day also counts as unseen.
    return isPastClosingTime(shopTime, closingTime) && lastSeenKey != shopDateKey(shopTime);
}

QString shopDateKey(const DateTime &value)
{
    const QDate date = value.toUtc().date();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year())
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

// Both languages build the same lines in the same order, so a change to one branch usually belongs
// in the other too.
QString daySummaryMessage(const QString &shopName, const QString &dateLine, const QString &language, int saleCount,
                          double salesTotal, double profit, double quickSaleAmount, double totalDue)
{
    const bool bengali = language == QLatin1String("bn");
    const QString total = formatTotal(salesTotal, language);
    const QString count = formatNumber(saleCount, language);
    const QString separator = QStringLiteral(" \u2014 ");

    // The empty QString added after the date line becomes a blank line once the list is joined.
    QStringList lines;
    if (bengali) {
        lines << shopName + separator + QStringLiteral("আজকের হিসাব") << dateLine << QString()
              << QStringLiteral("বিক্রি: ") + total + QStringLiteral(" (") + count + QStringLiteral("টি)")
              << QStringLiteral("লাভ: ") + formatTotal(profit, language);
        // This line is left out when there were no quick sales, since the profit above then has no
        // unknown part.
        if (quickSaleAmount > 0)
            lines << QStringLiteral("(দ্রুত বিক্রির ") + formatTotal(quickSaleAmount, language) +
                         QStringLiteral("-এ লাভ অজানা)");
        lines << QStringLiteral("বাকি: ") + formatTotal(totalDue, language);
    } else {
        lines << shopName + separator + QStringLiteral("Today's summary") << dateLine << QString()
              << QStringLiteral("Sales: ") + total + QStringLiteral(" (") + count + QStringLiteral(")")
              << QStringLiteral("Profit: ") + formatTotal(profit, language);
        if (quickSaleAmount > 0)
            lines << QStringLiteral("(profit unknown on ") + formatTotal(quickSaleAmount, language) +
                         QStringLiteral(" of quick sales)");
        lines << QStringLiteral("Due: ") + formatTotal(totalDue, language);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace tillora
