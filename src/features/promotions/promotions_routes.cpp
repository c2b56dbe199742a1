#include "promotions_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList promotionsRoutes()
{
    return {
        {QStringLiteral("/promotions"), shellPage(placeholderScreen(QStringLiteral("PromotionsScreen"),
                                                                    QStringLiteral(QT_TR_NOOP("nav.promotions"))))},
    };
}

} // namespace tillora
