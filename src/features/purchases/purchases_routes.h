#pragma once

#include "core/router/route.h"

namespace tillora {

// Stock purchases, their payments, and the suppliers.
RouteList purchasesRoutes();

} // namespace tillora
