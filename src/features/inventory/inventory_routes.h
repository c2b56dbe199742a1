#pragma once

#include "core/router/route.h"

namespace tillora {

// The stock list with its search text ("q") and stock filter ("filter").
RouteList inventoryRoutes();

} // namespace tillora
