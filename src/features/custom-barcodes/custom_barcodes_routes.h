#pragma once

#include "core/router/route.h"

namespace tillora {

// The shop's own barcodes.
RouteList customBarcodesRoutes();

} // namespace tillora
