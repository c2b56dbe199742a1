#include "activity_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList activityRoutes()
{
    return {
        {QStringLiteral("/activity"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("ActivityScreen");
             spec.source = QStringLiteral("features/activity/screens/ActivityScreen.qml");
             return spec;
         })},
    };
}

} // namespace tillora
