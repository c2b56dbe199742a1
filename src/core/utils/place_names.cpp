/*
 * Turns country codes and time-zone ids into names in the interface language through ICU. The
 * localized functions answer with an empty text when they have no name to give. The shown
 * functions sit on top of them and return the stored English name or zone id for English and
 * wherever that answer is empty. Loaded zone names stay in a cache keyed by the cleaned locale id,
 * behind a mutex.
 */
#include "place_names.h"

#include <QHash>
#include <QMutex>

#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/tznames.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <memory>

namespace tillora {

namespace {

QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

// "pt-BR" becomes "pt_BR"; a digit or other character makes the whole code fall back to "en", as
// an empty code does.
QByteArray localeId(const QString &language)
{
    // Only a plain language code reaches the locale data: anything else would name another locale.
    QByteArray id;
    for (const QChar c : language) {
        if (!(c.isLetter() && c.unicode() < 0x80) && c != QLatin1Char('_') && c != QLatin1Char('-'))
            return QByteArrayLiteral("en");
        id.append(char(c.unicode() == '-' ? '_' : c.unicode()));
    }
    return id.isEmpty() ? QByteArrayLiteral("en") : id;
}

} // namespace

QString localizedCountryName(const QString &code, const QString &language)
{
    const QString region = code.trimmed().toUpper();
    if (region.size() != 2 || !region.at(0).isLetter() || !region.at(1).isLetter() || region.at(0).unicode() >= 0x80 ||
        region.at(1).unicode() >= 0x80)
        return {};
    // The country is asked for through a locale id with an undetermined language, so "BD" becomes
    // "und_BD".
    const QByteArray territory = QByteArrayLiteral("und_") + region.toLatin1();
    UChar buffer[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uloc_getDisplayCountry(territory.constData(), localeId(language).constData(), buffer, 128, &status);
    // A language without a name of its own falls back to the code itself.
    if (U_FAILURE(status) || status == U_USING_DEFAULT_WARNING || length <= 0 || length > 128)
        return {};
    const QString name(reinterpret_cast<const QChar *>(buffer), length);
    return name == region ? QString() : name;
}

QString localizedZoneCity(const QString &zoneId, const QString &language)
{
    if (zoneId.trimmed().isEmpty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString canonical;
    UBool system = false;
    icu::TimeZone::getCanonicalID(toIcu(zoneId), canonical, system, status);
    if (U_FAILURE(status) || canonical.isEmpty())
        return {};

    // The names of one language are loaded once: building them reads a good part of the locale data.
    static QMutex lock;
    static QHash<QByteArray, std::shared_ptr<icu::TimeZoneNames>> byLanguage;
    const QByteArray id = localeId(language);
    std::shared_ptr<icu::TimeZoneNames> names;
    {
        // The lock covers lookup, creation and insertion, so two threads cannot build the same
        // language at once. The shared pointer copied out is then used after the lock is released.
        QMutexLocker locker(&lock);
        names = byLanguage.value(id);
        if (!names) {
            status = U_ZERO_ERROR;
            names.reset(icu::TimeZoneNames::createInstance(icu::Locale(id.constData()), status));
            if (U_FAILURE(status))
                names.reset();
            // A failed creation stores a null pointer, which reads like a missing entry, so the
            // next call tries again.
            byLanguage.insert(id, names);
        }
    }
    QString city;
    if (names) {
        icu::UnicodeString out;
        names->getExemplarLocationName(canonical, out);
        city = fromIcu(out);
    }
    // Without a city from ICU, the last part of the id as given serves: "America/New_York" gives
    // "New York".
    if (city.isEmpty())
        city = zoneId.section(QLatin1Char('/'), -1).replace(QLatin1Char('_'), QLatin1Char(' '));
    return city;
}

namespace {

// Case and region are ignored, so "EN_us" and "en-GB" count as English, and so does an empty
// language.
bool isEnglish(const QString &language)
{
    return language.isEmpty() || language.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).compare(
                                     QLatin1String("en"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString shownCountryName(const QString &code, const QString &englishName, const QString &language)
{
    if (isEnglish(language))
        return englishName;
    const QString name = localizedCountryName(code, language);
    return name.isEmpty() ? englishName : name;
}

QString shownZoneName(const QString &zoneId, const QString &language)
{
    if (isEnglish(language))
        return zoneId;
    const QString name = localizedZoneCity(zoneId, language);
    return name.isEmpty() ? zoneId : name;
}

} // namespace tillora
