#include "pos_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList posRoutes()
{
    return {
        {QStringLiteral("/pos"),
         shellPage(
             placeholderScreen(QStringLiteral("PosScreen"), QStringLiteral(QT_TR_NOOP("nav.pos")),
                               [](const RouteState &s) -> QVariantMap {
                                   return {{QStringLiteral("addBarcode"), s.queryOrNull(QStringLiteral("addBarcode"))}};
                               }))},
    };
}

} // namespace tillora
