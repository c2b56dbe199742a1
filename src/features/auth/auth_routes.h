#pragma once

#include "core/router/route.h"

namespace tillora {

// Sign-in and registration pages: full-screen, outside the app shell.
RouteList authRoutes();

} // namespace tillora
