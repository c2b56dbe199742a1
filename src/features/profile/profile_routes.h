#pragma once

#include "core/router/route.h"

namespace tillora {

// The user's own profile, for users without the settings.
RouteList profileRoutes();

} // namespace tillora
