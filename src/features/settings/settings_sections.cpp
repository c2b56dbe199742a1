/*
 * Decides from a user's roles which settings sections to offer, and words the tax title from the
 * user's organisation. Rows are appended in display order, and the texts are looked up on the
 * spot, so a list kept across a language switch has to be asked for again.
 */
#include "settings_sections.h"

#include "core/theme/app_icons.h"
#include "core/utils/i18n_params.h"

#include <QCoreApplication>

namespace tillora {

namespace {

// Both keys are looked up in the "tillora" context; Qt returns the key itself when it finds no
// translation.
SettingsSectionDef section(const QString &id, const char *titleKey, const char *descriptionKey, char32_t icon)
{
    return {id, QCoreApplication::translate("tillora", titleKey), QCoreApplication::translate("tillora", descriptionKey),
            static_cast<int>(icon)};
}

} // namespace

QList<SettingsSectionDef> settingsSectionsFor(const std::optional<UserInfo> &user)
{
    // An owner gets four sections, an admin who is not an owner three (no rules), anyone else two.
    const bool owner = user && user->hasAnyRole({Role::owner});
    const bool ownerOrAdmin = user && user->hasAnyRole({Role::owner, Role::admin});
    QList<SettingsSectionDef> sections;
    if (ownerOrAdmin)
        sections.append(section(settings_sections::kWorkspace, "settings.tabWorkspace", "settings.tabWorkspaceDesc",
                                icons::kBriefcase));
    sections.append(section(settings_sections::kPreferences, "settings.tabPreferences", "settings.tabPreferencesDesc",
                            icons::kSliders));
    if (owner)
        sections.append(section(settings_sections::kRules, "settings.tabRules", "settings.tabRulesDesc", icons::kStore));
    sections.append(
        section(settings_sections::kAccount, "settings.tabAccount", "settings.tabAccountDesc", icons::kCircleUser));
    return sections;
}

QString trParamsTax(const std::optional<UserInfo> &user)
{
    QString label;
    if (user && user->organizationTax)
        label = user->organizationTax->label;
    return trParams(QStringLiteral("settings.tax.title"), {{QStringLiteral("label"), label}});
}

} // namespace tillora
