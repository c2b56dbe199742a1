#include "shop_time.h"

#include "markets.h"
#include "time_zones.h"

#include "platform/clock.h"

#include <QLocale>
#include <QTimeZone>

namespace tillora {

namespace {

const QLocale &localeFor(const QString &language)
{
    static const QLocale bengali(QStringLiteral("bn"));
    static const QLocale english(QStringLiteral("en"));
    return language == QLatin1String("bn") ? bengali : english;
}

// Whether an ISO 8601 text that parsed names its zone. The date part holds neither "T" nor a
// blank, so everything after the first of them is the time, and only a zone puts "Z", "+" or
// "-" there.
bool hasZone(const QString &text)
{
    qsizetype separator = text.indexOf(QLatin1Char('T'));
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (separator < 0 || (blank >= 0 && blank < separator))
        separator = blank;
    if (separator < 0)
        return false; // a date alone
    const QStringView time = QStringView(text).mid(separator + 1);
    return time.contains(QLatin1Char('Z')) || time.contains(QLatin1Char('z')) || time.contains(QLatin1Char('+')) ||
           time.contains(QLatin1Char('-'));
}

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
    return DateTime(now.addSecs(qint64(zoneOffsetMinutes(zoneId)) * 60));
}

DateTime shopWallClock(const DateTime &instant, const QString &zoneId)
{
    if (instant.isNull())
        return instant;
    return DateTime(instant.toUtc().addSecs(qint64(zoneOffsetMinutes(zoneId)) * 60), instant.microsecond());
}

DateTime shopDayStartedAt(const QString &zoneId)
{
    const DateTime midnight = midnightOf(localNow(zoneId));
    return DateTime(midnight.toUtc().addSecs(-qint64(zoneOffsetMinutes(zoneId)) * 60));
}

std::pair<QString, QString> todayRange(const QString &zoneId)
{
    const DateTime from = midnightOf(localNow(zoneId));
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
    fields.setTime(QTime(fields.time().hour(), fields.time().minute(), fields.time().second()));
    return DateTime(fields);
}

QString formatShopInstant(const DateTime &value, const QString &language)
{
    const bool bengali = language == QLatin1String("bn");
    if (value.toUtc().date().year() > 2099)
        return bengali ? QStringLiteral("মেয়াদ নেই") : QStringLiteral("No Expiry");
    return localeFor(language).toString(value.toUtc(), QStringLiteral("d MMM yyyy, h:mm AP"));
}

QString formatShopDate(const QString &timestamp, const QString &language)
{
    const std::optional<DateTime> parsed = parseShopTimestamp(timestamp);
    return parsed ? formatShopInstant(*parsed, language) : timestamp;
}

QString formatShopDateOnly(const DateTime &value, const QString &language)
{
    return localeFor(language).toString(value.toUtc().date(), QStringLiteral("d MMM yyyy"));
}

} // namespace tillora
