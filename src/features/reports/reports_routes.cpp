/*
 * Maps the two report paths to QML screens inside the shell page and turns the query of each
 * address into the screen's inputs. The main report names its parameters through queryInputs,
 * while the product-sales report builds its map by hand, because its inputs treat a missing value
 * in two ways.
 */
#include "reports_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

RouteList reportsRoutes()
{
    return {
        // "dayClose=open": the sale screen's day-close key and the palette land here.
        {QStringLiteral("/reports"),
         shellPage(viewScreen(QStringLiteral("ReportsScreen"),
                              QStringLiteral("features/reports/screens/ReportsScreen.qml"),
                              queryInputs({QStringLiteral("period"), QStringLiteral("customFrom"),
                                           QStringLiteral("customTo"), QStringLiteral("dayClose")})))},
        {QStringLiteral("/reports/product-sales"),
         shellPage(viewScreen(
             QStringLiteral("ReportProductSalesScreen"),
             QStringLiteral("features/reports/screens/ReportProductSalesScreen.qml"),
             [](const RouteState &s) {
                 // A missing "from" or "to" stays null, since the request sends each only when
                 // given; the period and custom dates become empty text instead and serve the way
                 // back to the reports.
                 return QVariantMap{{QStringLiteral("from"), s.queryOrNull(QStringLiteral("from"))},
                                    {QStringLiteral("to"), s.queryOrNull(QStringLiteral("to"))},
                                    {QStringLiteral("period"), s.queryOr(QStringLiteral("period"), QString())},
                                    {QStringLiteral("customFrom"), s.queryOr(QStringLiteral("customFrom"), QString())},
                                    {QStringLiteral("customTo"), s.queryOr(QStringLiteral("customTo"), QString())}};
             }))},
    };
}

} // namespace tillora
