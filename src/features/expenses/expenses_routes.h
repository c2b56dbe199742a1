#pragma once

#include "core/router/route.h"

namespace tillora {

// The expense book (ExpensesScreen).
RouteList expensesRoutes();

} // namespace tillora
