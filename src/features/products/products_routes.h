#pragma once

#include "core/router/route.h"

namespace tillora {

// The product list (status filter, "all" by default), the new-product form and the editor.
RouteList productsRoutes();

} // namespace tillora
