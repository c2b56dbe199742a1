#include "settings_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList settingsRoutes()
{
    return {
        {QStringLiteral("/settings/stores"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("SettingsStoresScreen");
             spec.source = QStringLiteral("features/settings/admin/SettingsStoresScreen.qml");
             return spec;
         })},
        {QStringLiteral("/settings/users"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("SettingsUsersScreen");
             spec.source = QStringLiteral("features/settings/admin/SettingsUsersScreen.qml");
             return spec;
         })},
        {QStringLiteral("/settings/printers"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("SettingsPrintersScreen");
             spec.source = QStringLiteral("features/settings/printers/SettingsPrintersScreen.qml");
             return spec;
         })},
        {QStringLiteral("/settings/section/:id"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("SettingsSectionScreen");
             spec.source = QStringLiteral("features/settings/screens/SettingsSectionScreen.qml");
             // "id" cannot name a view property.
             spec.parameters = {{QStringLiteral("sectionId"), s.pathParameter(QStringLiteral("id"))}};
             return spec;
         })},
        {QStringLiteral("/settings"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("SettingsScreen");
             spec.source = QStringLiteral("features/settings/screens/SettingsScreen.qml");
             return spec;
         })},
    };
}

} // namespace tillora
