#include "sales_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList salesRoutes()
{
    return {
        {QStringLiteral("/sales"),
         shellPage(placeholderScreen(QStringLiteral("SalesScreen"), QStringLiteral(QT_TR_NOOP("nav.sales")),
                                     [](const RouteState &s) -> QVariantMap {
                                         return {{QStringLiteral("date"), s.queryOrNull(QStringLiteral("date"))}};
                                     }))},
        {QStringLiteral("/sales/:id"),
         shellPage(placeholderScreen(QStringLiteral("SaleDetailScreen"),
                                     QStringLiteral(QT_TR_NOOP("sales.detailTitle")),
                                     [](const RouteState &s) -> QVariantMap {
                                         return {{QStringLiteral("id"), s.pathParameter(QStringLiteral("id"))}};
                                     }))},
    };
}

} // namespace tillora
