#include "support_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList supportRoutes()
{
    return {
        {QStringLiteral("/support"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("SupportScreen");
             spec.source = QStringLiteral("features/support/screens/SupportScreen.qml");
             return spec;
         })},
        // Built anew from the path's id on every build: any text after "/support/" is an id,
        // which reaches the server as one path segment.
        {QStringLiteral("/support/:id"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("SupportTicketScreen");
             spec.source = QStringLiteral("features/support/screens/SupportTicketScreen.qml");
             spec.parameters = {{QStringLiteral("ticketId"), s.pathParameter(QStringLiteral("id"))}};
             return spec;
         })},
    };
}

} // namespace tillora
