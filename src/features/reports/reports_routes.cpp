#include "reports_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList reportsRoutes()
{
    return {
        {QStringLiteral("/reports"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("ReportsScreen");
             spec.source = QStringLiteral("features/reports/screens/ReportsScreen.qml");
             spec.parameters = {{QStringLiteral("period"), s.queryOrNull(QStringLiteral("period"))},
                                {QStringLiteral("customFrom"), s.queryOrNull(QStringLiteral("customFrom"))},
                                {QStringLiteral("customTo"), s.queryOrNull(QStringLiteral("customTo"))},
                                // "open": the sale screen's day-close key and the palette land here.
                                {QStringLiteral("dayClose"), s.queryOrNull(QStringLiteral("dayClose"))}};
             return spec;
         })},
        {QStringLiteral("/reports/product-sales"), shellPage([](const RouteState &s) {
             ScreenSpec spec;
             spec.name = QStringLiteral("ReportProductSalesScreen");
             spec.source = QStringLiteral("features/reports/screens/ReportProductSalesScreen.qml");
             spec.parameters = {{QStringLiteral("from"), s.queryOrNull(QStringLiteral("from"))},
                                {QStringLiteral("to"), s.queryOrNull(QStringLiteral("to"))},
                                {QStringLiteral("period"), s.queryOr(QStringLiteral("period"), QString())},
                                {QStringLiteral("customFrom"), s.queryOr(QStringLiteral("customFrom"), QString())},
                                {QStringLiteral("customTo"), s.queryOr(QStringLiteral("customTo"), QString())}};
             return spec;
         })},
    };
}

} // namespace tillora
