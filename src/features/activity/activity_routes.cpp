#include "activity_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList activityRoutes()
{
    return {
        {QStringLiteral("/activity"),
         shellPage(placeholderScreen(QStringLiteral("ActivityScreen"), QStringLiteral(QT_TR_NOOP("nav.activity"))))},
    };
}

} // namespace tillora
