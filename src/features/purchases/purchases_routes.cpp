#include "purchases_routes.h"

#include "core/router/transitions.h"

namespace tillora {

namespace {

// "productIds" is a comma-separated list; blanks around ids and empty parts do not count.
QVariant productIdList(const RouteState &state)
{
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
    return {
        {QStringLiteral("/purchases"), shellPage([](const RouteState &) {
             ScreenSpec spec;
             spec.name = QStringLiteral("PurchasesScreen");
             spec.source = QStringLiteral("features/purchases/screens/PurchasesScreen.qml");
             return spec;
         })},
        {QStringLiteral("/purchases/new"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("PurchaseNewScreen");
             spec.source = QStringLiteral("features/purchases/screens/PurchaseNewScreen.qml");
             spec.parameters = {{QStringLiteral("addBarcode"), s.queryOrNull(QStringLiteral("addBarcode"))},
                                {QStringLiteral("productId"), s.queryOrNull(QStringLiteral("productId"))},
                                {QStringLiteral("productIds"), productIdList(s)},
                                {QStringLiteral("supplier"), s.queryOrNull(QStringLiteral("supplier"))}};
             return spec;
         })},
        {QStringLiteral("/purchases/:id"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("PurchaseDetailScreen");
             spec.source = QStringLiteral("features/purchases/screens/PurchaseDetailScreen.qml");
             // "id" is reserved in QML: the view takes the decoded id as purchaseId.
             spec.parameters = {{QStringLiteral("purchaseId"), s.pathParameter(QStringLiteral("id"))}};
             return spec;
         })},
        {QStringLiteral("/purchases/:id/pay"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("PurchasePaymentScreen");
             spec.source = QStringLiteral("features/purchases/screens/PurchasePaymentScreen.qml");
             spec.parameters = {{QStringLiteral("purchaseId"), s.pathParameter(QStringLiteral("id"))}};
             return spec;
         })},
        // "addSupplier=open" (the command palette's new supplier) opens the add dialog.
        {QStringLiteral("/suppliers"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("SuppliersScreen");
             spec.source = QStringLiteral("features/purchases/screens/SuppliersScreen.qml");
             spec.parameters = {{QStringLiteral("addSupplier"), s.queryOrNull(QStringLiteral("addSupplier"))}};
             return spec;
         })},
        // The path's id arrives as "supplierId": a QML view cannot have a property named "id".
        {QStringLiteral("/suppliers/:id"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("SupplierDetailScreen");
             spec.source = QStringLiteral("features/purchases/screens/SupplierDetailScreen.qml");
             spec.parameters = {{QStringLiteral("supplierId"), s.pathParameter(QStringLiteral("id"))}};
             return spec;
         })},
    };
}

} // namespace tillora
