#pragma once

#include "core/router/route.h"

namespace tillora {

// The customer list and a customer's page.
RouteList customersRoutes();

} // namespace tillora
