/*
 * Maps the one path "/market-prices" to a shell page that shows the QML screen registered here by
 * name and file.
 */
#include "market_prices_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList marketPricesRoutes()
{
    return {
        {QStringLiteral("/market-prices"),
         shellPage(viewScreen(QStringLiteral("MarketPricesScreen"),
                              QStringLiteral("features/market-prices/screens/MarketPricesScreen.qml")))},
    };
}

} // namespace tillora
