#include "profile_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList profileRoutes()
{
    return {
        {QStringLiteral("/profile"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("ProfileScreen");
             spec.source = QStringLiteral("features/profile/screens/ProfileScreen.qml");
             return spec;
         })},
    };
}

} // namespace tillora
