/*
 * Maps the stock list's path to its QML screen inside the shell page, handing over the query's
 * search and filter as inputs.
 */
#include "inventory_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList inventoryRoutes()
{
    return {
        {QStringLiteral("/inventory"),
         shellPage(viewScreen(QStringLiteral("InventoryScreen"),
                              QStringLiteral("features/inventory/screens/InventoryScreen.qml"),
                              queryInputs({QStringLiteral("q"), QStringLiteral("filter")})))},
    };
}

} // namespace tillora
