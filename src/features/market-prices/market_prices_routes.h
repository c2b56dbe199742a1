#pragma once

#include "core/router/route.h"

namespace tillora {

// The market price list.
RouteList marketPricesRoutes();

} // namespace tillora
