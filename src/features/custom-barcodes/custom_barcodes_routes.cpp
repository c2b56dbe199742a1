#include "custom_barcodes_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList customBarcodesRoutes()
{
    return {
        {QStringLiteral("/custom-barcodes"),
         shellPage(placeholderScreen(QStringLiteral("CustomBarcodesScreen"),
                                     QStringLiteral(QT_TR_NOOP("nav.custom-barcodes"))))},
    };
}

} // namespace tillora
