/*
 * Supplies the settings views with labels, language choices and grid sizes. The free functions
 * hold the rules and work on domain types; the SettingsKit methods adapt them to values QML can
 * pass, such as role wire strings, and hand the work on. Language state lives in Translations, so
 * nothing is cached here.
 */
#include "settings_kit.h"

#include "core/layout/language_picker_state.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "domain/clock.h"

#include <QVariantMap>

namespace tillora {

QString roleLabel(const std::optional<Role> &role)
{
    if (!role)
        return {};
    const QString wire = roleWire(*role);
    // "OWNER" is looked up as "staff.owner". The fallback works on a copy because replace()
    // changes its string in place.
    return translationOf(QStringLiteral("staff.") + wire.toLower()).value_or(QString(wire).replace(QLatin1Char('_'), QLatin1Char(' ')));
}

QString rolesLabel(const std::optional<QList<Role>> &roles)
{
    if (!roles || roles->isEmpty())
        return {};
    QStringList labels;
    for (Role role : *roles)
        labels.append(roleLabel(role));
    return labels.join(QStringLiteral(" \u00B7 "));
}

QString settingsCopyrightText()
{
    const int year = Clock::shared().now().toLocalTime().date().year();
    return trParams(QStringLiteral("settings.copyright"), {{QStringLiteral("year"), QString::number(year)}}).toUpper();
}

int segmentedColumns(int optionCount, std::optional<int> columns)
{
    // Five options with three columns give 3; with five or more columns they give 5. No options
    // still give 1.
    if (columns && *columns > 0 && *columns < optionCount)
        return *columns;
    return qMax(1, optionCount);
}

QString SettingsKit::trParams(const QString &key, const QVariantMap &params) const
{
    TrParams filled;
    for (auto it = params.begin(); it != params.end(); ++it)
        filled.append({it.key(), it.value().toString()});
    // The qualified name is needed, as the method of the same name hides the free function inside
    // the class.
    return tillora::trParams(key, filled);
}

SettingsKit::SettingsKit(QObject *parent) : QObject(parent) {}

int SettingsKit::segmentedColumns(int optionCount, int columns) const
{
    // QML passes a plain int, so zero or less stands for "no column count given".
    return tillora::segmentedColumns(optionCount, columns > 0 ? std::optional<int>(columns) : std::nullopt);
}

QStringList SettingsKit::userRoles(const QVariant &user) const
{
    QStringList wires;
    // A view may bind this while there is no user; such a value gives an empty list.
    if (!user.canConvert<UserInfo>())
        return wires;
    for (Role role : user.value<UserInfo>().roles)
        wires.append(roleWire(role));
    return wires;
}

QString SettingsKit::roleLabel(const QString &wire) const
{
    // Only the five known wire values are roles; anything else shows as it came.
    for (Role role : {Role::owner, Role::admin, Role::cashier, Role::stockManager, Role::superAdmin}) {
        if (roleWire(role) == wire)
            return tillora::roleLabel(role);
    }
    return wire;
}

QString SettingsKit::rolesLabel(const QStringList &wires) const
{
    QStringList labels;
    for (const QString &wire : wires)
        labels.append(roleLabel(wire));
    return labels.join(QStringLiteral(" \u00B7 "));
}

QVariantList SettingsKit::languageOptions() const
{
    QVariantList out;
    for (const LanguageOption &option : tillora::languageOptions())
        out.append(QVariantMap{{QStringLiteral("code"), option.code}, {QStringLiteral("label"), option.nativeName}});
    return out;
}

QString SettingsKit::currentLanguage() const
{
    return canonicalLanguageCode(Translations::currentLocale());
}

void SettingsKit::selectLanguage(const QString &code) const
{
    // Without a translations object the choice is dropped silently.
    if (Translations *translations = Translations::shared())
        translations->setLocale(code);
}

} // namespace tillora
