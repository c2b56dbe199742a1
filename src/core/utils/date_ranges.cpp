/*
 * Turns calendar days into the date-times and texts that bound a query. Days are handled as plain
 * QDate values and only become date-times at the end, always in UTC, where no clock change can
 * skip or repeat an hour.
 */
#include "date_ranges.h"

#include <QStringList>
#include <QTimeZone>

#include <limits>

namespace tillora {

namespace {

std::optional<int> wholeNumber(const QString &part)
{
    if (part.isEmpty())
        return std::nullopt;
    // toInt alone would also accept a sign or surrounding blanks; this loop leaves it only
    // overflow to report.
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = part.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace

DateTime startOfShopDay(const QDate &day)
{
    return DateTime(QDateTime(day, QTime(0, 0), QTimeZone::utc()));
}

DateTime endOfShopDay(const QDate &day)
{
    // The last millisecond of the day, so the bound is meant to be compared inclusively.
    return DateTime(QDateTime(day, QTime(23, 59, 59, 999), QTimeZone::utc()));
}

QDate sundayOnOrBefore(const QDate &day)
{
    // dayOfWeek: 1 = Monday … 7 = Sunday; Sunday steps back 0 days.
    return day.addDays(-(day.dayOfWeek() % 7));
}

QDate firstOfMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

QDate firstOfYear(const QDate &day)
{
    return QDate(day.year(), 1, 1);
}

std::optional<QDate> parseYmd(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<int> year = wholeNumber(parts[0]);
    const std::optional<int> month = wholeNumber(parts[1]);
    const std::optional<int> day = wholeNumber(parts[2]);
    if (!year || !month || !day)
        return std::nullopt;
    // QDate refuses out-of-range fields instead of rolling them over: start from 1 January and
    // step forward, which rolls over the way the calendar does.
    const QDate january(*year, 1, 1);
    // QDate has no year 0, so "0-5-1" ends here.
    if (!january.isValid())
        return std::nullopt;
    // Starting from the 1st means addMonths never has to shorten a day to fit a month.
    // "2025-13-32" goes 12 months on to 2026-01-01, then 31 days on to 2026-02-01; month 0 gives
    // December of the year before.
    const QDate date = january.addMonths(*month - 1).addDays(qint64(*day) - 1);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString shopBound(const DateTime &value)
{
    return value.toIsoString();
}

} // namespace tillora
