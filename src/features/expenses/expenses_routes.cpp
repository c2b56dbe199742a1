#include "expenses_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList expensesRoutes()
{
    return {
        {QStringLiteral("/expenses"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("ExpensesScreen");
             spec.source = QStringLiteral("features/expenses/screens/ExpensesScreen.qml");
             return spec;
         })},
    };
}

} // namespace tillora
