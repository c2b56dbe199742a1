/*
 * Maps the path "/activity" to the QML activity screen, built as a view screen inside a shell
 * page.
 */
#include "activity_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList activityRoutes()
{
    return {
        {QStringLiteral("/activity"),
         shellPage(viewScreen(QStringLiteral("ActivityScreen"),
                              QStringLiteral("features/activity/screens/ActivityScreen.qml")))},
    };
}

} // namespace tillora
