#pragma once

#include "core/router/route.h"

namespace tillora {

// The reports and the product-sales report, both for a period.
RouteList reportsRoutes();

} // namespace tillora
