/*
 * Moves between UTC instants and a shop's wall clock, and writes both out as text. A wall-clock
 * value is a DateTime whose UTC fields hold the shop's local fields, so dayKey and the formatters
 * read those fields and add no offset themselves. A real instant therefore has to pass through
 * shopWallClock before it is formatted, while the result of localNow is ready as it is. Formatting
 * takes its words from the locale of the language code, then makes the digits Latin unless the
 * language is "bn".
 */
#include "shop_time.h"

#include "i18n_params.h"
#include "markets.h"
#include "time_zones.h"

#include "domain/clock.h"

#include <QLocale>
#include <QTimeZone>

namespace tillora {

namespace {

// Digits of another script (Arabic-Indic, Devanagari) as Latin ones.
QString toLatinDigits(QString text)
{
    // Changes the copy in place, one digit for one digit of the same value ("٥" becomes "5"), so
    // month names, blanks and punctuation stay where they were.
    for (QChar &c : text) {
        if (c.isDigit() && c.unicode() > 0x7F)
            c = QChar(u'0' + c.digitValue());
    }
    return text;
}

// Whether an ISO 8601 text that parsed names its zone. The date part holds neither "T" nor a
// blank, so everything after the first of them is the time, and only a zone puts "Z", "+" or
// "-" there.
bool hasZone(const QString &text)
{
    qsizetype separator = text.indexOf(QLatin1Char('T'));
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    // Without a "T" the blank takes over, and it is itself -1 when there is none, which the next
    // test catches.
    if (separator < 0 || (blank >= 0 && blank < separator))
        separator = blank;
    if (separator < 0)
        return false; // a date alone
    // Cutting the date off first matters: the dashes of "2025-03-07T10:15" would otherwise count
    // as a negative offset.
    const QStringView time = QStringView(text).mid(separator + 1);
    return time.contains(QLatin1Char('Z')) || time.contains(QLatin1Char('z')) || time.contains(QLatin1Char('+')) ||
           time.contains(QLatin1Char('-'));
}

// Keeps the date of the UTC fields and zeroes the time. The answer is in the same terms as the
// input: for a wall-clock value it is the shop's midnight on the wall clock, not a real instant.
DateTime midnightOf(const DateTime &value)
{
    return DateTime(QDateTime(value.toUtc().date(), QTime(0, 0), QTimeZone::utc()));
}

} // namespace

QString shopTimeZone(const UserInfo *user)
{
    if (!user)
        return timeZoneForCountry(std::nullopt);
    if (user->organizationTimezone && !user->organizationTimezone->trimmed().isEmpty())
        return *user->organizationTimezone;
    return timeZoneForCountry(user->country);
}

QString timeZoneForCountry(const std::optional<QString> &countryKey)
{
    return marketFor(countryKey).timeZone;
}

DateTime localNow(const QString &zoneId)
{
    const QDateTime now = Clock::shared().now().toUTC();
    // Only the fields move; the value stays labelled UTC. With an offset of 360 minutes, 20:00 on
    // 1 March becomes 02:00 on 2 March, which is how the date changes at the shop's midnight and
    // not at UTC's.
    return DateTime(now.addSecs(qint64(zoneOffsetMinutes(zoneId)) * 60));
}

DateTime shopWallClock(const DateTime &instant, const QString &zoneId)
{
    if (instant.isNull())
        return instant;
    // QDateTime holds time only to the millisecond, so the microseconds are passed on beside it.
    return DateTime(instant.toUtc().addSecs(qint64(zoneOffsetMinutes(zoneId)) * 60), instant.microsecond());
}

DateTime shopDayStartedAt(const QString &zoneId)
{
    // The offset goes on before the cut to midnight and comes off after it. With 360 minutes and
    // 20:00 UTC on 1 March, the clock reads 02:00 on 2 March, its midnight is 00:00 on 2 March,
    // and the answer is 18:00 UTC on 1 March. Cutting the UTC time first would pick the wrong day.
    const DateTime midnight = midnightOf(localNow(zoneId));
    return DateTime(midnight.toUtc().addSecs(-qint64(zoneOffsetMinutes(zoneId)) * 60));
}

std::pair<QString, QString> todayRange(const QString &zoneId)
{
    const DateTime from = midnightOf(localNow(zoneId));
    // One millisecond short of 24 hours, so both bounds lie within the day.
    const DateTime to(from.toUtc().addMSecs(24LL * 3600 * 1000 - 1));
    return {from.toIsoString(), to.toIsoString()};
}

std::optional<DateTime> parseShopTimestamp(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    std::optional<DateTime> parsed = DateTime::parseIso(*text);
    if (!parsed || hasZone(*text))
        return parsed;
    QDateTime fields = parsed->toUtc();
    // Rebuilding the time from whole fields drops the milliseconds: 10:15:30.250 becomes 10:15:30.
    fields.setTime(QTime(fields.time().hour(), fields.time().minute(), fields.time().second()));
    return DateTime(fields);
}

QDate calendarDay(const QVariant &day)
{
    if (day.metaType() == QMetaType::fromType<QDate>())
        return day.toDate();
    // The date is read in the value's own time zone, with no conversion that could move it to a
    // neighbouring day.
    if (day.metaType() == QMetaType::fromType<QDateTime>())
        return day.toDateTime().date();
    return QDate::fromString(day.toString(), QStringLiteral("yyyy-MM-dd"));
}

QString dayKey(const QDate &day)
{
    // The placeholders carry no "L", so the digits do not follow the default locale.
    return QStringLiteral("%1-%2-%3")
        .arg(day.year(), 4, 10, QLatin1Char('0'))
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

QString dayKey(const DateTime &value)
{
    return dayKey(value.toUtc().date());
}

QLocale calendarLocale(const QString &language)
{
    const QString base = language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    if (base.isEmpty() || base == QLatin1String("en"))
        return QLocale(QLocale::English, QLocale::UnitedStates);
    const QLocale locale(base);
    // An unknown code would give the C locale's words.
    return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

QString formatInLanguage(const QDateTime &value, const QString &format, const QString &language)
{
    QString text = calendarLocale(language).toString(value, format);
    if (language != QLatin1String("bn"))
        return toLatinDigits(text);
    // The toolkit's Bengali calendar writes the English "AM"/"PM" beside Bengali digits; the
    // language's own words for them (no Bengali month or day name holds a Latin letter).
    if (format.contains(QLatin1String("AP"), Qt::CaseInsensitive)) {
        text.replace(QLatin1String("AM"), QStringLiteral("পূর্বাহ্ণ"), Qt::CaseInsensitive);
        text.replace(QLatin1String("PM"), QStringLiteral("অপরাহ্ণ"), Qt::CaseInsensitive);
    }
    return text;
}

QString formatInLanguage(const QDate &value, const QString &format, const QString &language)
{
    const QString text = calendarLocale(language).toString(value, format);
    return language == QLatin1String("bn") ? text : toLatinDigits(text);
}

QString formatShopInstant(const DateTime &value, const QString &language)
{
    // The year 2099 still prints as a date; 2100 is the first that does not.
    if (value.toUtc().date().year() > 2099) {
        // The interface's text; the built-in one when no translations are loaded.
        if (const std::optional<QString> text = translationOf(QStringLiteral("common.noExpiry")))
            return *text;
        return language == QLatin1String("bn") ? QStringLiteral("মেয়াদ নেই") : QStringLiteral("No Expiry");
    }
    return formatInLanguage(value.toUtc(), QStringLiteral("d MMM yyyy, h:mm AP"), language);
}

QString formatShopDate(const QString &timestamp, const QString &language)
{
    const std::optional<DateTime> parsed = parseShopTimestamp(timestamp);
    // No shop offset is added here: the UTC fields of the parsed value are what gets printed.
    return parsed ? formatShopInstant(*parsed, language) : timestamp;
}

QString formatShopDateOnly(const DateTime &value, const QString &language)
{
    return formatInLanguage(value.toUtc().date(), QStringLiteral("d MMM yyyy"), language);
}

} // namespace tillora
