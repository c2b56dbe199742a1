/*
 * Maps the three product paths to their QML screens, each inside the shell page, and turns parts
 * of the route into the screen's inputs. The input names must match the properties the QML screens
 * expect, as they are passed as plain text.
 */
#include "products_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList productsRoutes()
{
    return {
        {QStringLiteral("/products"),
         shellPage(viewScreen(QStringLiteral("ProductsScreen"),
                              QStringLiteral("features/products/screens/ProductsScreen.qml"),
                              [](const RouteState &s) {
                                  // "/products" opens with status "all", and
                                  // "/products?status=low" passes "low" on as it is, without
                                  // checking it here.
                                  return QVariantMap{{QStringLiteral("status"),
                                                      s.queryOr(QStringLiteral("status"), QStringLiteral("all"))}};
                              }))},
        {QStringLiteral("/products/new"),
         shellPage(viewScreen(
             QStringLiteral("ProductNewScreen"), QStringLiteral("features/products/screens/ProductNewScreen.qml"),
             queryInputs({QStringLiteral("barcode"), QStringLiteral("clone"), QStringLiteral("returnTo")})))},
        {QStringLiteral("/products/:id/edit"),
         shellPage(viewScreen(QStringLiteral("ProductEditScreen"),
                              QStringLiteral("features/products/screens/ProductEditScreen.qml"),
                              idInput(QStringLiteral("productId"))))},
    };
}

} // namespace tillora
