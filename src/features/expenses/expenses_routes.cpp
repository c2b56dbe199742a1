#include "expenses_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList expensesRoutes()
{
    return {
        {QStringLiteral("/expenses"),
         shellPage(placeholderScreen(QStringLiteral("ExpensesScreen"), QStringLiteral(QT_TR_NOOP("nav.expenses"))))},
    };
}

} // namespace tillora
