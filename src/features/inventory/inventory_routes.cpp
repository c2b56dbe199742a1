#include "inventory_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList inventoryRoutes()
{
    return {
        {QStringLiteral("/inventory"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("InventoryScreen");
             spec.source = QStringLiteral("features/inventory/screens/InventoryScreen.qml");
             spec.parameters = {{QStringLiteral("q"), s.queryOrNull(QStringLiteral("q"))},
                                {QStringLiteral("filter"), s.queryOrNull(QStringLiteral("filter"))}};
             return spec;
         })},
    };
}

} // namespace tillora
