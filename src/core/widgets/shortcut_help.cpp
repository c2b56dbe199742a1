/*
 * Turns the shortcut table into the data the help sheet draws. ShortcutHelpState::sections() finds
 * the user's country and the language, shortcutHelpSections() picks the scopes and translates the
 * rows, and shortcutSectionTile() adds the heading's look. The result is not cached: a read builds
 * the whole list again, and changed() is what tells QML to read. KeyCapTexts stands apart and
 * splits a chord string into key texts.
 */
#include "shortcut_help.h"

#include "core/keyboard/key_matcher.h"
#include "core/providers/auth_provider.h"
#include "core/services/translations.h"
#include "core/theme/app_icons.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "core/utils/shortcuts.h"
#include "core/utils/tenders.h"

#include <QCoreApplication>
#include <QHash>
#include <QVariantMap>

namespace tillora {

namespace {

// The quick-pay tender each quick-tender row stands for.
std::optional<int> tenderIndexOf(const QString &id)
{
    // Zero-based positions in the quick-pay list. "tender2" and "payTender2" share position 1, so
    // both rows name the same tender.
    static const QHash<QString, int> indexes{
        {QStringLiteral("tender1"), 0},    {QStringLiteral("tender2"), 1},    {QStringLiteral("tender3"), 2},
        {QStringLiteral("payTender2"), 1}, {QStringLiteral("payTender3"), 2},
    };
    const auto it = indexes.constFind(id);
    // An optional, because 0 is a real position and cannot also mean "not a tender row".
    return it == indexes.constEnd() ? std::nullopt : std::optional<int>(*it);
}

} // namespace

ShortcutSectionTile shortcutSectionTile(const QString &scope)
{
    if (scope == QLatin1String("global"))
        return {icons::kCommand, QStringLiteral("#EFF6FF"), QStringLiteral("#2563EB")};
    if (scope == QLatin1String("nav"))
        return {icons::kCompass, QStringLiteral("#F0FDF4"), QStringLiteral("#16A34A")};
    // A prefix match, so posSearch, posCart and posActions share one tile. The final return also
    // serves "lists".
    if (scope.startsWith(QLatin1String("pos")))
        return {icons::kShoppingCart, QStringLiteral("#FFF7ED"), QStringLiteral("#EA580C")};
    if (scope == QLatin1String("payment"))
        return {icons::kCreditCard, QStringLiteral("#FDF2F8"), QStringLiteral("#DB2777")};
    return {icons::kKeyboard, QStringLiteral("#F1F5F9"), QStringLiteral("#64748B")};
}

QList<ShortcutHelpSection> shortcutHelpSections(bool forPos, const std::optional<QString> &country)
{
    static const QStringList kPosScopes{QStringLiteral("posSearch"), QStringLiteral("posCart"),
                                        QStringLiteral("posActions"), QStringLiteral("payment"),
                                        QStringLiteral("global"),    QStringLiteral("nav")};
    static const QStringList kScopes{QStringLiteral("global"), QStringLiteral("nav"), QStringLiteral("lists")};
    const QStringList quickTenders = tendersFor(country, TenderContext::quickPay);
    QList<ShortcutHelpSection> sections;
    for (const QString &scope : forPos ? kPosScopes : kScopes) {
        ShortcutHelpSection section{scope, {}};
        for (const ShortcutSpec &spec : shortcutsIn(scope)) {
            // The text key follows from the shortcut's id: "tender1" reads "shortcuts.tender1".
            // Renaming an id therefore changes the text that is looked up.
            const QString key = QStringLiteral("shortcuts.") + spec.id;
            if (const std::optional<int> index = tenderIndexOf(spec.id)) {
                // With two quick tenders, position 2 is out of range, so "tender3" and
                // "payTender3" are skipped; at() below must not be given an index past the end.
                if (*index >= quickTenders.size())
                    continue;
                // The tender's own label is translated first and then filled into the row's text
                // as its "tender" parameter.
                const QString tender = trParams(tenderLabelKey(quickTenders.at(*index)));
                section.rows.append({trParams(key, {{QStringLiteral("tender"), tender}}), spec.keys});
            } else {
                section.rows.append({trParams(key), spec.keys});
            }
        }
        if (!section.rows.isEmpty())
            sections.append(section);
    }
    return sections;
}

void ShortcutHelpState::setForPos(bool forPos)
{
    if (forPos == m_forPos)
        return;
    m_forPos = forPos;
    emit changed();
}

QVariantList ShortcutHelpState::sections() const
{
    // Stays empty when nobody is signed in; tendersFor() is then asked without a country.
    std::optional<QString> country;
    if (AuthProvider *auth = AuthProvider::shared(); auth && auth->user())
        country = auth->user()->organizationCountry;
    const Translations *translations = Translations::shared();
    // Any other locale, or no translations object, formats the counts as "en".
    const bool bengali = translations && translations->locale() == QLatin1String("bn");
    QVariantList out;
    for (const ShortcutHelpSection &section : shortcutHelpSections(m_forPos, country)) {
        QVariantList rows;
        for (const ShortcutHelpRow &row : section.rows)
            rows.append(QVariantMap{{QStringLiteral("label"), row.label}, {QStringLiteral("keys"), row.keys}});
        const ShortcutSectionTile tile = shortcutSectionTile(section.scope);
        // The view reads these entries by name, so the keys must match those used in QML. The
        // title goes out as a key such as "shortcuts.section.nav", not as translated text.
        out.append(QVariantMap{
            {QStringLiteral("scope"), section.scope},
            {QStringLiteral("icon"), int(tile.icon)},
            {QStringLiteral("tileColor"), tile.fill},
            {QStringLiteral("iconColor"), tile.ink},
            {QStringLiteral("titleKey"), QStringLiteral("shortcuts.section.") + section.scope},
            {QStringLiteral("countText"),
             formatNumber(double(section.rows.size()), bengali ? QStringLiteral("bn") : QStringLiteral("en"))},
            {QStringLiteral("rows"), rows},
        });
    }
    return out;
}

QVariantList KeyCapTexts::of(const QString &keys) const
{
    QVariantList out;
    for (const QStringList &caps : keyCaps(keys))
        out.append(QVariant(caps));
    return out;
}

} // namespace tillora
