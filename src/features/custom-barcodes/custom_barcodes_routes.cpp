/*
 * Builds the route list for "/custom-barcodes": the path leads to the CustomBarcodesScreen QML
 * view, which shellPage wraps.
 */
#include "custom_barcodes_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList customBarcodesRoutes()
{
    return {
        {QStringLiteral("/custom-barcodes"),
         shellPage(viewScreen(QStringLiteral("CustomBarcodesScreen"),
                              QStringLiteral("features/custom-barcodes/screens/CustomBarcodesScreen.qml")))},
    };
}

} // namespace tillora
