#include "settings_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList settingsRoutes()
{
    return {
        {QStringLiteral("/settings/stores"),
         shellPage(placeholderScreen(QStringLiteral("SettingsStoresScreen"),
                                     QStringLiteral(QT_TR_NOOP("settings.storesTitle"))))},
        {QStringLiteral("/settings/users"),
         shellPage(placeholderScreen(QStringLiteral("SettingsUsersScreen"),
                                     QStringLiteral(QT_TR_NOOP("settings.usersTitle"))))},
        {QStringLiteral("/settings/printers"),
         shellPage(placeholderScreen(QStringLiteral("SettingsPrintersScreen"),
                                     QStringLiteral(QT_TR_NOOP("printers.title"))))},
        {QStringLiteral("/settings/section/:id"),
         shellPage(placeholderScreen(QStringLiteral("SettingsSectionScreen"),
                                     QStringLiteral(QT_TR_NOOP("settings.sectionTitle")),
                                     [](const RouteState &s) -> QVariantMap {
                                         return {{QStringLiteral("id"), s.pathParameter(QStringLiteral("id"))}};
                                     }))},
        {QStringLiteral("/settings"),
         shellPage(placeholderScreen(QStringLiteral("SettingsScreen"), QStringLiteral(QT_TR_NOOP("nav.settings"))))},
    };
}

} // namespace tillora
