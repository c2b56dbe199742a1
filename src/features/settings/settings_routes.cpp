/*
 * Builds the route table of the settings area. Each entry pairs a path with a QML view made by
 * viewScreen and wrapped by shellPage. The section route alone passes an idInput, naming
 * sectionId, so one screen serves different sections.
 */
#include "settings_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList settingsRoutes()
{
    // The fixed word "section" keeps ids apart from the named pages: "/settings/section/users" has
    // three segments and cannot be mistaken for "/settings/users".
    return {
        {QStringLiteral("/settings/stores"),
         shellPage(viewScreen(QStringLiteral("SettingsStoresScreen"),
                              QStringLiteral("features/settings/admin/SettingsStoresScreen.qml")))},
        {QStringLiteral("/settings/users"),
         shellPage(viewScreen(QStringLiteral("SettingsUsersScreen"),
                              QStringLiteral("features/settings/admin/SettingsUsersScreen.qml")))},
        {QStringLiteral("/settings/printers"),
         shellPage(viewScreen(QStringLiteral("SettingsPrintersScreen"),
                              QStringLiteral("features/settings/printers/SettingsPrintersScreen.qml")))},
        {QStringLiteral("/settings/section/:id"),
         shellPage(viewScreen(QStringLiteral("SettingsSectionScreen"),
                              QStringLiteral("features/settings/screens/SettingsSectionScreen.qml"),
                              idInput(QStringLiteral("sectionId"))))},
        {QStringLiteral("/settings"),
         shellPage(viewScreen(QStringLiteral("SettingsScreen"),
                              QStringLiteral("features/settings/screens/SettingsScreen.qml")))},
    };
}

} // namespace tillora
