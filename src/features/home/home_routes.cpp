#include "home_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList homeRoutes()
{
    return {
        {QStringLiteral("/home"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("HomeScreen");
             spec.source = QStringLiteral("features/home/screens/HomeScreen.qml");
             return spec;
         })},
    };
}

} // namespace tillora
