#pragma once

#include "core/router/route.h"

namespace tillora {

// The expense list.
RouteList expensesRoutes();

} // namespace tillora
