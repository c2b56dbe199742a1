/*
 * Maps the customer list and a single customer's page to their QML screens, both wrapped by
 * shellPage. The second path has an ":id" segment, and idInput names customerId as that screen's
 * input.
 */
#include "customers_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList customersRoutes()
{
    return {
        {QStringLiteral("/customers"),
         shellPage(viewScreen(QStringLiteral("CustomersScreen"),
                              QStringLiteral("features/customers/screens/CustomersScreen.qml")))},
        {QStringLiteral("/customers/:id"),
         shellPage(viewScreen(QStringLiteral("CustomerDetailScreen"),
                              QStringLiteral("features/customers/screens/CustomerDetailScreen.qml"),
                              idInput(QStringLiteral("customerId"))))},
    };
}

} // namespace tillora
