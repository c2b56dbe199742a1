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
        {QStringLiteral("/purchases/:id"),
         shellPage(placeholderScreen(QStringLiteral("PurchaseDetailScreen"),
                                     QStringLiteral(QT_TR_NOOP("purchases.detailTitle")),
                                     [](const RouteState &s) -> QVariantMap {
                                         return {{QStringLiteral("id"), s.pathParameter(QStringLiteral("id"))}};
                                     }))},
        {QStringLiteral("/purchases/:id/pay"),
         shellPage(placeholderScreen(QStringLiteral("PurchasePaymentScreen"),
                                     QStringLiteral(QT_TR_NOOP("purchases.recordPayment")),
                                     [](const RouteState &s) -> QVariantMap {
                                         return {{QStringLiteral("id"), s.pathParameter(QStringLiteral("id"))}};
                                     }))},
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
