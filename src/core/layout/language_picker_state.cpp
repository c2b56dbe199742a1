/*
 * Backs a language menu with a fixed table of languages and two replaceable callbacks, one that
 * reads the current locale and one that switches it. The current code, its label and the option
 * rows are worked out from the read callback on demand, so no copy of the locale is kept here. A
 * choice goes out through the switch callback, and the change signal then makes bound views read
 * again.
 */
#include "language_picker_state.h"

#include "core/services/translations.h"
#include "core/theme/app_fonts.h"

#include <QLocale>
#include <QVariantMap>

namespace tillora {

const QList<LanguageOption> &languageOptions()
{
    // English has to stay first, because currentLanguageOption falls back to the first row.
    static const QList<LanguageOption> options{
        {QStringLiteral("en"), QStringLiteral("EN"), QStringLiteral("English"), QStringLiteral("English")},
        {QStringLiteral("bn"), QStringLiteral("বাং"), QStringLiteral("বাংলা"), QStringLiteral("Bangla")},
        {QStringLiteral("hi"), QStringLiteral("हिं"), QStringLiteral("हिन्दी"), QStringLiteral("Hindi")},
        {QStringLiteral("ne"), QStringLiteral("नेपा"), QStringLiteral("नेपाली"), QStringLiteral("Nepali")},
        {QStringLiteral("ar"), QStringLiteral("عربي"), QStringLiteral("العربية"), QStringLiteral("Arabic")},
        {QStringLiteral("ur"), QStringLiteral("اردو"), QStringLiteral("اردو"), QStringLiteral("Urdu")},
        {QStringLiteral("es"), QStringLiteral("ES"), QStringLiteral("Español"), QStringLiteral("Spanish")},
        {QStringLiteral("it"), QStringLiteral("IT"), QStringLiteral("Italiano"), QStringLiteral("Italian")},
        {QStringLiteral("pt"), QStringLiteral("PT"), QStringLiteral("Português"), QStringLiteral("Portuguese")},
    };
    return options;
}

QString canonicalLanguageCode(const QString &locale)
{
    if (locale.trimmed().isEmpty())
        return {};
    const QLocale parsed(locale);
    // QLocale turns a name it does not recognise into the C locale. The text's own first part is
    // used then, so an unknown "xx-YY" gives "xx".
    if (parsed.language() == QLocale::C)
        return locale.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    // QLocale fills in a territory even for a bare language: "pt" becomes "pt_BR", which is cut
    // back to "pt".
    return parsed.name().section(QLatin1Char('_'), 0, 0);
}

const LanguageOption &currentLanguageOption(const QString &code)
{
    for (const LanguageOption &option : languageOptions()) {
        if (option.code == code)
            return option;
    }
    return languageOptions().first();
}

LanguagePickerState::LanguagePickerState(QObject *parent) : QObject(parent)
{
    if (Translations *translations = Translations::shared()) {
        connect(translations, &Translations::localeChanged, this, &LanguagePickerState::changed);
        // The callbacks hold a guarded pointer, so once the translations are destroyed the code
        // reads as empty and switching does nothing.
        QPointer<Translations> t(translations);
        m_current = [t] { return t ? t->locale() : QString(); };
        m_switch = [t](const QString &code) {
            if (t)
                t->setLocale(code);
        };
    }
}

void LanguagePickerState::setLocaleAccess(LocaleSource current, LocaleSwitch switchTo)
{
    m_current = std::move(current);
    m_switch = std::move(switchTo);
    emit changed();
}

QString LanguagePickerState::currentCode() const
{
    return canonicalLanguageCode(m_current ? m_current() : QString());
}

QVariantList LanguagePickerState::options() const
{
    // Read once, so all rows are compared with the same code. For a language outside the table no
    // row is selected, although the short label still shows "EN".
    const QString code = currentCode();
    QVariantList out;
    for (const LanguageOption &option : languageOptions())
        out.append(QVariantMap{{QStringLiteral("code"), option.code},
                               {QStringLiteral("shortLabel"), option.shortLabel},
                               {QStringLiteral("nativeName"), option.nativeName},
                               {QStringLiteral("englishName"), option.englishName},
                               {QStringLiteral("nameFamily"), ownScriptFamily(option.code)},
                               {QStringLiteral("selected"), option.code == code}});
    return out;
}

void LanguagePickerState::setMenuOpen(bool open)
{
    if (open == m_menuOpen)
        return;
    m_menuOpen = open;
    emit menuOpenChanged();
}

void LanguagePickerState::select(const QString &code)
{
    setMenuOpen(false);
    if (code == currentCode() || !m_switch)
        return;
    // Only the language is stored, never a region.
    m_switch(code);
    // A callback set through setLocaleAccess has no change signal connected here, so this emit is
    // what makes the views follow it.
    emit changed();
}

} // namespace tillora
