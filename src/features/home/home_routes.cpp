#include "home_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList homeRoutes()
{
    return {
        {QStringLiteral("/home"),
         shellPage(placeholderScreen(QStringLiteral("HomeScreen"), QStringLiteral(QT_TR_NOOP("nav.home"))))},
    };
}

} // namespace tillora
