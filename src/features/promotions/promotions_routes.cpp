#include "promotions_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList promotionsRoutes()
{
    return {
        {QStringLiteral("/promotions"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("PromotionsScreen");
             spec.source = QStringLiteral("features/promotions/screens/PromotionsScreen.qml");
             return spec;
         })},
    };
}

} // namespace tillora
