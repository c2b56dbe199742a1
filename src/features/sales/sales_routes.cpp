#include "sales_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList salesRoutes()
{
    return {
        {QStringLiteral("/sales"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("SalesScreen");
             spec.source = QStringLiteral("features/sales/screens/SalesScreen.qml");
             spec.parameters = {{QStringLiteral("date"), s.queryOrNull(QStringLiteral("date"))}};
             return spec;
         })},
        {QStringLiteral("/sales/:id"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("SaleDetailScreen");
             spec.source = QStringLiteral("features/sales/screens/SaleDetailScreen.qml");
             // "id" is reserved in QML: the view takes the decoded id as saleId.
             spec.parameters = {{QStringLiteral("saleId"), s.pathParameter(QStringLiteral("id"))}};
             return spec;
         })},
    };
}

} // namespace tillora
