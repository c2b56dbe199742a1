#include "customers_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList customersRoutes()
{
    return {
        {QStringLiteral("/customers"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("CustomersScreen");
             spec.source = QStringLiteral("features/customers/screens/CustomersScreen.qml");
             return spec;
         })},
        {QStringLiteral("/customers/:id"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("CustomerDetailScreen");
             spec.source = QStringLiteral("features/customers/screens/CustomerDetailScreen.qml");
             // "id" is reserved in QML: the view takes the decoded id as customerId.
             spec.parameters = {{QStringLiteral("customerId"), s.pathParameter(QStringLiteral("id"))}};
             return spec;
         })},
    };
}

} // namespace tillora
