#include "expenses_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList expensesRoutes()
{
    return {
        // "action=add-expense" (the command palette's new expense) opens the add sheet.
        {QStringLiteral("/expenses"),
         shellPage(viewScreen(QStringLiteral("ExpensesScreen"),
                              QStringLiteral("features/expenses/screens/ExpensesScreen.qml"),
                              queryInputs({QStringLiteral("action")})))},
    };
}

} // namespace tillora
