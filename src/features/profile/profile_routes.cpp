#include "profile_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList profileRoutes()
{
    return {
        {QStringLiteral("/profile"),
         shellPage(placeholderScreen(QStringLiteral("ProfileScreen"), QStringLiteral(QT_TR_NOOP("nav.profile"))))},
    };
}

} // namespace tillora
