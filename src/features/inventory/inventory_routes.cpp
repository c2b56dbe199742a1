#include "inventory_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList inventoryRoutes()
{
    return {
        {QStringLiteral("/inventory"),
         shellPage(placeholderScreen(QStringLiteral("InventoryScreen"), QStringLiteral(QT_TR_NOOP("nav.inventory")),
                                     [](const RouteState &s) -> QVariantMap {
                                         return {{QStringLiteral("q"), s.queryOrNull(QStringLiteral("q"))},
                                                 {QStringLiteral("filter"), s.queryOrNull(QStringLiteral("filter"))}};
                                     }))},
    };
}

} // namespace tillora
