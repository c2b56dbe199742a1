#include "customers_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList customersRoutes()
{
    return {
        {QStringLiteral("/customers"),
         shellPage(placeholderScreen(QStringLiteral("CustomersScreen"), QStringLiteral(QT_TR_NOOP("nav.customers"))))},
        {QStringLiteral("/customers/:id"),
         shellPage(placeholderScreen(QStringLiteral("CustomerDetailScreen"),
                                     QStringLiteral(QT_TR_NOOP("customers.detailTitle")),
                                     [](const RouteState &s) -> QVariantMap {
                                         return {{QStringLiteral("id"), s.pathParameter(QStringLiteral("id"))}};
                                     }))},
    };
}

} // namespace tillora
