#include "reports_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList reportsRoutes()
{
    return {
        {QStringLiteral("/reports"),
         shellPage(
             placeholderScreen(QStringLiteral("ReportsScreen"), QStringLiteral(QT_TR_NOOP("nav.reports")),
                               [](const RouteState &s) -> QVariantMap {
                                   return {{QStringLiteral("period"), s.queryOrNull(QStringLiteral("period"))},
                                           {QStringLiteral("customFrom"), s.queryOrNull(QStringLiteral("customFrom"))},
                                           {QStringLiteral("customTo"), s.queryOrNull(QStringLiteral("customTo"))}};
                               }))},
        {QStringLiteral("/reports/product-sales"),
         shellPage(placeholderScreen(
             QStringLiteral("ReportProductSalesScreen"), QStringLiteral(QT_TR_NOOP("reports.productSales")),
             [](const RouteState &s) -> QVariantMap {
                 return {{QStringLiteral("from"), s.queryOrNull(QStringLiteral("from"))},
                         {QStringLiteral("to"), s.queryOrNull(QStringLiteral("to"))},
                         {QStringLiteral("period"), s.queryOr(QStringLiteral("period"), QString())},
                         {QStringLiteral("customFrom"), s.queryOr(QStringLiteral("customFrom"), QString())},
                         {QStringLiteral("customTo"), s.queryOr(QStringLiteral("customTo"), QString())}};
             }))},
    };
}

} // namespace tillora
