#include "home_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList homeRoutes()
{
    return {
        {QStringLiteral("/home"),
         shellPage(viewScreen(QStringLiteral("HomeScreen"), QStringLiteral("features/home/screens/HomeScreen.qml")))},
    };
}

} // namespace tillora
