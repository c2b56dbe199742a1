/*
 * Maps two paths to QML screens wrapped in the shell page: the list takes its "date" input from
 * the query, while the detail screen gets the path's id as its "saleId" input.
 */
#include "sales_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList salesRoutes()
{
    return {
        {QStringLiteral("/sales"),
         shellPage(viewScreen(QStringLiteral("SalesScreen"), QStringLiteral("features/sales/screens/SalesScreen.qml"),
                              queryInputs({QStringLiteral("date")})))},
        {QStringLiteral("/sales/:id"),
         shellPage(viewScreen(QStringLiteral("SaleDetailScreen"),
                              QStringLiteral("features/sales/screens/SaleDetailScreen.qml"),
                              idInput(QStringLiteral("saleId"))))},
    };
}

} // namespace tillora
