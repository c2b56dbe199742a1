#pragma once

#include "core/router/route.h"

namespace tillora {

// The settings pages; the sub-pages come before "/settings" itself.
RouteList settingsRoutes();

} // namespace tillora
