/*
 * Builds the promotions route list: the single path "/promotions", whose QML view screen is
 * wrapped by shellPage.
 */
#include "promotions_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList promotionsRoutes()
{
    return {
        {QStringLiteral("/promotions"),
         shellPage(viewScreen(QStringLiteral("PromotionsScreen"),
                              QStringLiteral("features/promotions/screens/PromotionsScreen.qml")))},
    };
}

} // namespace tillora
