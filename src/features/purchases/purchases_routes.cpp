/*
 * Builds the route table for the purchase and supplier screens. Each entry pairs a path with a QML
 * file and, where the screen takes input, a function that turns the route's id or query into named
 * values. The purchase form has its own function because one of its values is a list.
 */
#include "purchases_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

namespace {

// "productIds" is a comma-separated list; blanks around ids and empty parts do not count.
QVariant productIdList(const RouteState &state)
{
    // A missing parameter gives an invalid QVariant, while one holding only blanks and commas
    // gives an empty list. "a1, ,b2," becomes a1 and b2.
    const std::optional<QString> text = state.query(QStringLiteral("productIds"));
    if (!text)
        return QVariant();
    QStringList ids;
    for (const QString &part : text->split(QLatin1Char(','))) {
        const QString id = part.trimmed();
        if (!id.isEmpty())
            ids.append(id);
    }
    return ids;
}

} // namespace

RouteList purchasesRoutes()
{
    // Keep /purchases/new ahead of /purchases/:id: "new" also fits the :id pattern, so a router
    // taking the first match would otherwise open the detail screen with "new" as the id.
    return {
        {QStringLiteral("/purchases"),
         shellPage(viewScreen(QStringLiteral("PurchasesScreen"),
                              QStringLiteral("features/purchases/screens/PurchasesScreen.qml")))},
        {QStringLiteral("/purchases/new"),
         shellPage(viewScreen(
             QStringLiteral("PurchaseNewScreen"), QStringLiteral("features/purchases/screens/PurchaseNewScreen.qml"),
             [](const RouteState &s) {
                 // All four keys are in the map even when the address has none of them, so a new
                 // input needs its own entry here.
                 return QVariantMap{{QStringLiteral("addBarcode"), s.queryOrNull(QStringLiteral("addBarcode"))},
                                    {QStringLiteral("productId"), s.queryOrNull(QStringLiteral("productId"))},
                                    {QStringLiteral("productIds"), productIdList(s)},
                                    {QStringLiteral("supplier"), s.queryOrNull(QStringLiteral("supplier"))}};
             }))},
        {QStringLiteral("/purchases/:id"),
         shellPage(viewScreen(QStringLiteral("PurchaseDetailScreen"),
                              QStringLiteral("features/purchases/screens/PurchaseDetailScreen.qml"),
                              idInput(QStringLiteral("purchaseId"))))},
        {QStringLiteral("/purchases/:id/pay"),
         shellPage(viewScreen(QStringLiteral("PurchasePaymentScreen"),
                              QStringLiteral("features/purchases/screens/PurchasePaymentScreen.qml"),
                              idInput(QStringLiteral("purchaseId"))))},
        // "addSupplier=open" (the command palette's new supplier) opens the add dialog.
        {QStringLiteral("/suppliers"),
         shellPage(viewScreen(QStringLiteral("SuppliersScreen"),
                              QStringLiteral("features/purchases/screens/SuppliersScreen.qml"),
                              queryInputs({QStringLiteral("addSupplier")})))},
        {QStringLiteral("/suppliers/:id"),
         shellPage(viewScreen(QStringLiteral("SupplierDetailScreen"),
                              QStringLiteral("features/purchases/screens/SupplierDetailScreen.qml"),
                              idInput(QStringLiteral("supplierId"))))},
    };
}

} // namespace tillora
