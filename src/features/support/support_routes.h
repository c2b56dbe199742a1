#pragma once

#include "core/router/route.h"

namespace tillora {

// Support tickets.
RouteList supportRoutes();

} // namespace tillora
