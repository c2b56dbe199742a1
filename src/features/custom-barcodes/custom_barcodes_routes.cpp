#include "custom_barcodes_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList customBarcodesRoutes()
{
    return {
        {QStringLiteral("/custom-barcodes"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("CustomBarcodesScreen");
             spec.source = QStringLiteral("features/custom-barcodes/screens/CustomBarcodesScreen.qml");
             return spec;
         })},
    };
}

} // namespace tillora
