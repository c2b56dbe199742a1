/*
 * Maps the path "/pos" to the sale screen inside the shell page, handing it "addBarcode" from the
 * query as input.
 */
#include "pos_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList posRoutes()
{
    return {
        {QStringLiteral("/pos"),
         shellPage(viewScreen(QStringLiteral("PosScreen"), QStringLiteral("features/pos/screens/PosScreen.qml"),
                              queryInputs({QStringLiteral("addBarcode")})))},
    };
}

} // namespace tillora
