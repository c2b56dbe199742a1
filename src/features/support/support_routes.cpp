#include "support_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList supportRoutes()
{
    return {
        {QStringLiteral("/support"),
         shellPage(placeholderScreen(QStringLiteral("SupportScreen"), QStringLiteral(QT_TR_NOOP("support.title"))))},
        {QStringLiteral("/support/:id"),
         shellPage(placeholderScreen(QStringLiteral("SupportTicketScreen"),
                                     QStringLiteral(QT_TR_NOOP("support.ticketTitle")),
                                     [](const RouteState &s) -> QVariantMap {
                                         return {{QStringLiteral("id"), s.pathParameter(QStringLiteral("id"))}};
                                     }))},
    };
}

} // namespace tillora
