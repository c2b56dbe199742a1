#include "expenses_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList expensesRoutes()
{
    return {
        // "action=add-expense" (the command palette's new expense) opens the add sheet.
        {QStringLiteral("/expenses"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("ExpensesScreen");
             spec.source = QStringLiteral("features/expenses/screens/ExpensesScreen.qml");
             spec.parameters = {{QStringLiteral("action"), s.queryOrNull(QStringLiteral("action"))}};
             return spec;
         })},
    };
}

} // namespace tillora
