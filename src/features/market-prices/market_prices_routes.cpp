#include "market_prices_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList marketPricesRoutes()
{
    return {
        {QStringLiteral("/market-prices"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("MarketPricesScreen");
             spec.source = QStringLiteral("features/market-prices/screens/MarketPricesScreen.qml");
             return spec;
         })},
    };
}

} // namespace tillora
