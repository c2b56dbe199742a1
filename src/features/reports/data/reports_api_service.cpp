/*
 * Fetches the sales reports from the server and turns their JSON into typed rows. Each request
 * method builds its query, awaits a GET on the client, checks that the body is an object or an
 * array, and hands it to the fromJson of the matching type. Figures are read leniently as numbers,
 * while names, dates and lists go through JsonReader. Nothing is caught here, so a failed request
 * or a rejected body reaches whoever awaits the task.
 */
#include "reports_api_service.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/response_body.h"
#include "core/network/url_encoding.h"
#include "domain/json_reader.h"
#include "domain/lenient_number.h"
#include "domain/malformed_response.h"

#include <QJsonArray>

namespace tillora {

namespace {

// A missing key arrives at asDouble as an undefined value, so the caller gets a plain number and
// cannot tell that the key was absent. Use optionalFigure where that difference matters.
double figure(const QJsonObject &json, const char *key)
{
    return asDouble(json.value(QLatin1String(key)));
}

// None only when the key is missing or null; a present value that is no number reads 0.
std::optional<double> optionalFigure(const QJsonObject &json, const char *key)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return asDouble(value);
}

// The product's name, quantity and revenue, which a best seller and a product-sales row both
// read. A product's id is not kept, but anything other than a text or null means a broken answer.
template <typename Row> Row productFigures(const QJsonObject &json)
{
    // Row can be any type with productName, totalQuantity and totalRevenue; fields beyond these
    // are left for the caller to fill.
    const JsonReader r(json);
    r.strOrNull(QStringLiteral("productId"));
    Row row;
    row.productName = r.str(QStringLiteral("productName"), QString());
    row.totalQuantity = figure(json, "totalQuantity");
    row.totalRevenue = figure(json, "totalRevenue");
    return row;
}

// Shared by the report requests so that the two ends of the period are written to the query in one
// way.
QueryParams range(const std::optional<QString> &from, const std::optional<QString> &to)
{
    QueryParams params;
    addDateRange(params, from, to);
    return params;
}

} // namespace

// Gross profit, cash out and net profit may be absent, and that is kept apart from zero: a null
// "cashOut" gives none, while 0 gives 0.0. The other figures are plain numbers.
ReportSummary ReportSummary::fromJson(const QJsonObject &json)
{
    ReportSummary s;
    s.totalRevenue = figure(json, "totalRevenue");
    s.grossProfit = optionalFigure(json, "grossProfit");
    s.totalExpenses = figure(json, "totalExpenses");
    s.totalPurchases = figure(json, "totalPurchases");
    s.cashOut = optionalFigure(json, "cashOut");
    s.netProfit = optionalFigure(json, "netProfit");
    s.totalProfit = figure(json, "totalProfit");
    s.untrackedRevenue = figure(json, "untrackedRevenue");
    s.totalTax = figure(json, "totalTax");
    s.saleCount = asInt(json.value(QLatin1String("saleCount")));
    return s;
}

// The shared reader covers the whole row, so a change to productFigures also changes the
// product-sales rows.
TopProduct TopProduct::fromJson(const QJsonObject &json)
{
    return productFigures<TopProduct>(json);
}

DailyTrendDay DailyTrendDay::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    DailyTrendDay d;
    d.date = r.str(QStringLiteral("date"), QString());
    d.totalRevenue = figure(json, "totalRevenue");
    return d;
}

TaxBreakdownEntry TaxBreakdownEntry::fromJson(const QJsonObject &json)
{
    TaxBreakdownEntry e;
    e.taxRate = figure(json, "taxRate");
    e.taxable = figure(json, "taxable");
    e.taxAmount = figure(json, "taxAmount");
    return e;
}

// The totals are taken from the answer and not summed from the breakdown, so the two are not
// checked against each other here.
TaxReport TaxReport::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    TaxReport t;
    for (const QJsonObject &entry : r.objects(QStringLiteral("breakdown")))
        t.breakdown.append(TaxBreakdownEntry::fromJson(entry));
    t.totalTaxable = figure(json, "totalTaxable");
    t.totalTax = figure(json, "totalTax");
    return t;
}

// Starts from the shared product figures and adds the profit, which a best seller's row does not
// read.
ProductSaleRow ProductSaleRow::fromJson(const QJsonObject &json)
{
    ProductSaleRow row = productFigures<ProductSaleRow>(json);
    row.totalProfit = figure(json, "totalProfit");
    return row;
}

// Uses the app's common client; the other constructor takes the one to send through.
ReportsApiService::ReportsApiService() : m_client(ApiClient::client()) {}

ReportsApiService::ReportsApiService(HttpClient &client) : m_client(client) {}

// The path without its leading slash goes to objectBody as the name of the request; the other
// methods label their bodies in the same way.
QCoro::Task<ReportSummary> ReportsApiService::getSummary(std::optional<QString> from, std::optional<QString> to)
{
    QCoro::Task<ApiResponse> call = m_client.get(QStringLiteral("/reports/summary"), range(from, to));
    const ApiResponse response = co_await std::move(call);
    co_return ReportSummary::fromJson(objectBody(response, "reports/summary"));
}

QCoro::Task<QList<TopProduct>> ReportsApiService::getTopProducts(std::optional<QString> from, std::optional<QString> to)
{
    QueryParams params = range(from, to);
    // Appended after the period, so the limit is sent with or without dates.
    params.append({QStringLiteral("limit"), QString::number(kTopProductsLimit)});
    QCoro::Task<ApiResponse> call = m_client.get(QStringLiteral("/reports/top-products"), params);
    const ApiResponse response = co_await std::move(call);
    co_return recordsOf<TopProduct>(arrayBody(response, "reports/top-products"), "reports/top-products");
}

// With no dates given, this takes the branch below that asks for a number of days.
QCoro::Task<QList<DailyTrendDay>> ReportsApiService::getDailyTrend()
{
    return getDailyTrend(std::nullopt, std::nullopt);
}

QCoro::Task<QList<DailyTrendDay>> ReportsApiService::getDailyTrend(std::optional<QString> from,
                                                                   std::optional<QString> to)
{
    QueryParams params;
    // The start decides which form the query takes. Without one, "days" alone is sent, and an end
    // given by itself is left out; with one, the period is sent and "days" is not, even if the end
    // is missing.
    if (!from)
        params.append({QStringLiteral("days"), QString::number(kTrendDays)});
    else
        params = range(from, to);
    QCoro::Task<ApiResponse> call = m_client.get(QStringLiteral("/reports/daily-trend"), params);
    const ApiResponse response = co_await std::move(call);
    co_return recordsOf<DailyTrendDay>(arrayBody(response, "reports/daily-trend"), "reports/daily-trend");
}

// Answers one object holding the breakdown and its totals, hence objectBody and not the list
// reading used for the row reports.
QCoro::Task<TaxReport> ReportsApiService::getTaxReport(std::optional<QString> from, std::optional<QString> to)
{
    QCoro::Task<ApiResponse> call = m_client.get(QStringLiteral("/reports/tax"), range(from, to));
    const ApiResponse response = co_await std::move(call);
    co_return TaxReport::fromJson(objectBody(response, "reports/tax"));
}

// Unlike the top products, no limit is sent, so the number of rows is left to the server.
QCoro::Task<QList<ProductSaleRow>> ReportsApiService::getProductSales(std::optional<QString> from,
                                                                      std::optional<QString> to)
{
    QCoro::Task<ApiResponse> call = m_client.get(QStringLiteral("/reports/product-sales"), range(from, to));
    const ApiResponse response = co_await std::move(call);
    co_return recordsOf<ProductSaleRow>(arrayBody(response, "reports/product-sales"), "reports/product-sales");
}

} // namespace tillora
