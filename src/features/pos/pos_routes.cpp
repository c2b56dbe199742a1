#include "pos_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList posRoutes()
{
    return {
        {QStringLiteral("/pos"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("PosScreen");
             spec.source = QStringLiteral("features/pos/screens/PosScreen.qml");
             spec.parameters = {{QStringLiteral("addBarcode"), s.queryOrNull(QStringLiteral("addBarcode"))}};
             return spec;
         })},
    };
}

} // namespace tillora
