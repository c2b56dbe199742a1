#include "support_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList supportRoutes()
{
    return {
        {QStringLiteral("/support"),
         shellPage(viewScreen(QStringLiteral("SupportScreen"),
                              QStringLiteral("features/support/screens/SupportScreen.qml")))},
        // Built anew from the path's id on every build: any text after "/support/" is an id,
        // which reaches the server as one path segment.
        {QStringLiteral("/support/:id"),
         shellPage(viewScreen(QStringLiteral("SupportTicketScreen"),
                              QStringLiteral("features/support/screens/SupportTicketScreen.qml"),
                              idInput(QStringLiteral("ticketId"))))},
    };
}

} // namespace tillora
