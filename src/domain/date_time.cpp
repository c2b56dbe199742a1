/*
 * Converts between ISO 8601 text and a UTC instant held as a QDateTime plus the microseconds
 * within its millisecond. Parsing matches one pattern, has fromUtcFields check the ranges, and
 * only then applies the zone; writing takes the fields back from the stored UTC time. Years are
 * translated in both directions between ISO and QDate numbering.
 */
#include "date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace tillora {

namespace {

// ISO 8601 as the back-end writes it, in extended or basic form: date, then optionally a time
// (after "T" or a blank) with an optional zone (a blank allowed before it).
const QRegularExpression &isoPattern()
{
    // Groups 1 to 7 are year, month, day, hour, minute, second and fraction; 8 is the whole zone,
    // 9 to 11 its sign, hours and minutes. parse reads them by number, so another capturing group
    // would shift them.
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
        "(?:[T ](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    return pattern;
}

// QDate has no year 0: ISO year 0 is 1 BC.
int toQDateYear(int isoYear) { return isoYear <= 0 ? isoYear - 1 : isoYear; }
// Undoes toQDateYear: QDate's -1 is ISO year 0, and -2 is ISO year -1.
int toIsoYear(int qdateYear) { return qdateYear < 0 ? qdateYear + 1 : qdateYear; }

} // namespace

DateTime::DateTime(const QDateTime &utc, int micros) : m_utc(utc.toUTC()), m_micros(micros)
{
    // Micros out of range become 0; they are not carried into the milliseconds.
    if (m_micros < 0 || m_micros > 999)
        m_micros = 0;
}

DateTime DateTime::fromMSecsSinceEpoch(qint64 msecs, int micros)
{
    return DateTime(QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc()), micros);
}

std::optional<DateTime> DateTime::fromUtcFields(int year, int month, int day, int hour, int minute, int second,
                                                int millisecond, int microsecond)
{
    const QDate date(toQDateYear(year), month, day);
    // QDate checks the day against its month, so 30 February fails, as do hour 24 and second 60.
    if (!date.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999 || microsecond < 0 || microsecond > 999)
        return std::nullopt;
    return DateTime(QDateTime(date, QTime(hour, minute, second, millisecond), QTimeZone::utc()), microsecond);
}

namespace {

enum class Zoneless { Utc, Local };

std::optional<DateTime> parse(const QString &text, Zoneless zoneless)
{
    const QRegularExpressionMatch m = isoPattern().match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // A group that took no part captures as empty and counts as 0, so a date alone means midnight.
    const auto field = [&m](int i) { return m.captured(i).isEmpty() ? 0 : m.captured(i).toInt(); };
    // Padding on the right keeps the place value: ".5" becomes 500000, which is 500 milliseconds
    // and 0 microseconds.
    QString fraction = m.captured(7).left(6); // digits after the sixth are ignored
    fraction = fraction.leftJustified(6, QLatin1Char('0'));
    const int micros = fraction.toInt();

    std::optional<DateTime> fields = DateTime::fromUtcFields(field(1), field(2), field(3), field(4), field(5),
                                                             field(6), micros / 1000, micros % 1000);
    if (!fields)
        return std::nullopt;
    if (m.captured(8).isEmpty()) {
        if (zoneless == Zoneless::Utc)
            return fields;
        // The same wall-clock fields, on the device's clock.
        const QDateTime utc = fields->toUtc();
        // The DateTime constructor converts this local time to UTC.
        return DateTime(QDateTime(utc.date(), utc.time(), Qt::LocalTime), fields->microsecond());
    }
    if (m.captured(9).isEmpty())
        return fields; // "Z": the fields are UTC already
    const int offsetHours = field(10);
    const int offsetMinutes = field(11);
    if (offsetHours > 23 || offsetMinutes > 59)
        return std::nullopt;
    const int sign = m.captured(9) == QLatin1String("-") ? -1 : 1;
    const qint64 offsetMs = sign * (offsetHours * 3600LL + offsetMinutes * 60LL) * 1000LL;
    // Local time is ahead of UTC for a plus sign, so the offset is subtracted: 10:00+05:30 has an
    // offset of 19800000 ms and gives 04:30 UTC.
    return DateTime(fields->toUtc().addMSecs(-offsetMs), fields->microsecond());
}

} // namespace

std::optional<DateTime> DateTime::parseIso(const QString &text) { return parse(text, Zoneless::Utc); }

std::optional<DateTime> DateTime::parseIsoLocal(const QString &text) { return parse(text, Zoneless::Local); }

QString DateTime::toIsoString() const
{
    if (isNull())
        return {};
    const QDate date = m_utc.date();
    const QTime time = m_utc.time();
    const int year = toIsoYear(date.year());
    QString yearText;
    if (year >= 0 && year <= 9999)
        yearText = QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    else
        yearText = (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
                   QStringLiteral("%1").arg(std::abs(year), 6, 10, QLatin1Char('0'));
    QString text = QStringLiteral("%1-%2-%3T%4:%5:%6.%7")
                       .arg(yearText)
                       .arg(date.month(), 2, 10, QLatin1Char('0'))
                       .arg(date.day(), 2, 10, QLatin1Char('0'))
                       .arg(time.hour(), 2, 10, QLatin1Char('0'))
                       .arg(time.minute(), 2, 10, QLatin1Char('0'))
                       .arg(time.second(), 2, 10, QLatin1Char('0'))
                       .arg(time.msec(), 3, 10, QLatin1Char('0'));
    if (m_micros != 0)
        text += QStringLiteral("%1").arg(m_micros, 3, 10, QLatin1Char('0'));
    return text + QLatin1Char('Z');
}

} // namespace tillora
