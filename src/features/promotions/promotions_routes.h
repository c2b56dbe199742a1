#pragma once

#include "core/router/route.h"

namespace tillora {

// The promotion prices.
RouteList promotionsRoutes();

} // namespace tillora
