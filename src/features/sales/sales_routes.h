#pragma once

#include "core/router/route.h"

namespace tillora {

// The sales list (of a "date") and a sale's details.
RouteList salesRoutes();

} // namespace tillora
