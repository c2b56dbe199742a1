/*
 * Builds the profile route list: the single path "/profile", whose QML view screen is wrapped by
 * shellPage.
 */
#include "profile_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList profileRoutes()
{
    return {
        {QStringLiteral("/profile"),
         shellPage(viewScreen(QStringLiteral("ProfileScreen"),
                              QStringLiteral("features/profile/screens/ProfileScreen.qml")))},
    };
}

} // namespace tillora
