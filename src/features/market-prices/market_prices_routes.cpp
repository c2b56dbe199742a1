#include "market_prices_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList marketPricesRoutes()
{
    return {
        {QStringLiteral("/market-prices"),
         shellPage(
             placeholderScreen(QStringLiteral("MarketPricesScreen"), QStringLiteral(QT_TR_NOOP("nav.market-prices"))))},
    };
}

} // namespace tillora
