#pragma once

#include "core/router/route.h"

namespace tillora {

// The dashboard, landing page of owners and admins.
RouteList homeRoutes();

} // namespace tillora
