#include "products_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList productsRoutes()
{
    return {
        {QStringLiteral("/products"),
         shellPage(placeholderScreen(
             QStringLiteral("ProductsScreen"), QStringLiteral(QT_TR_NOOP("nav.products")),
             [](const RouteState &s) -> QVariantMap {
                 return {{QStringLiteral("status"), s.queryOr(QStringLiteral("status"), QStringLiteral("all"))}};
             }))},
        {QStringLiteral("/products/new"),
         shellPage(placeholderScreen(QStringLiteral("ProductNewScreen"), QStringLiteral(QT_TR_NOOP("product.addNew")),
                                     [](const RouteState &s) -> QVariantMap {
                                         return {
                                             {QStringLiteral("barcode"), s.queryOrNull(QStringLiteral("barcode"))},
                                             {QStringLiteral("clone"), s.queryOrNull(QStringLiteral("clone"))},
                                             {QStringLiteral("returnTo"), s.queryOrNull(QStringLiteral("returnTo"))}};
                                     }))},
        {QStringLiteral("/products/:id/edit"),
         shellPage(placeholderScreen(QStringLiteral("ProductEditScreen"),
                                     QStringLiteral(QT_TR_NOOP("product.editTitle")),
                                     [](const RouteState &s) -> QVariantMap {
                                         return {{QStringLiteral("id"), s.pathParameter(QStringLiteral("id"))}};
                                     }))},
    };
}

} // namespace tillora
