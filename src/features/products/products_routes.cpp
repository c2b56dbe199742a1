#include "products_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList productsRoutes()
{
    return {
        {QStringLiteral("/products"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("ProductsScreen");
             spec.source = QStringLiteral("features/products/screens/ProductsScreen.qml");
             spec.parameters = {{QStringLiteral("status"), s.queryOr(QStringLiteral("status"), QStringLiteral("all"))}};
             return spec;
         })},
        {QStringLiteral("/products/new"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("ProductNewScreen");
             spec.source = QStringLiteral("features/products/screens/ProductNewScreen.qml");
             spec.parameters = {{QStringLiteral("barcode"), s.queryOrNull(QStringLiteral("barcode"))},
                                {QStringLiteral("clone"), s.queryOrNull(QStringLiteral("clone"))},
                                {QStringLiteral("returnTo"), s.queryOrNull(QStringLiteral("returnTo"))}};
             return spec;
         })},
        {QStringLiteral("/products/:id/edit"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("ProductEditScreen");
             spec.source = QStringLiteral("features/products/screens/ProductEditScreen.qml");
             // "id" cannot name a view property.
             spec.parameters = {{QStringLiteral("productId"), s.pathParameter(QStringLiteral("id"))}};
             return spec;
         })},
    };
}

} // namespace tillora
