#pragma once

#include "core/router/route.h"

namespace tillora {

// The shop's activity feed.
RouteList activityRoutes();

} // namespace tillora
