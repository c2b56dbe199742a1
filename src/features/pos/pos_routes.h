#pragma once

#include "core/router/route.h"

namespace tillora {

// The sale screen. "addBarcode" is a barcode the screen puts in the cart on opening.
RouteList posRoutes();

} // namespace tillora
