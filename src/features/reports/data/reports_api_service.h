#pragma once

#include "domain/gadget_values.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;

// The figures of one period. Numbers are read leniently (asDouble / asInt): a missing, null or
// unreadable figure reads 0 and never fails the answer. The three optional figures are none
// only when their key is missing or null, so a reader can fall back to `totalProfit` or
// `totalExpenses` exactly when the server did not compute them.
struct ReportSummary {
    Q_GADGET
    Q_PROPERTY(double totalRevenue MEMBER totalRevenue CONSTANT)
    Q_PROPERTY(QVariant grossProfit READ qmlGrossProfit CONSTANT)
    Q_PROPERTY(double totalExpenses MEMBER totalExpenses CONSTANT)
    Q_PROPERTY(double totalPurchases MEMBER totalPurchases CONSTANT)
    Q_PROPERTY(QVariant cashOut READ qmlCashOut CONSTANT)
    Q_PROPERTY(QVariant netProfit READ qmlNetProfit CONSTANT)
    Q_PROPERTY(double totalProfit MEMBER totalProfit CONSTANT)
    Q_PROPERTY(double untrackedRevenue MEMBER untrackedRevenue CONSTANT)
    Q_PROPERTY(double totalTax MEMBER totalTax CONSTANT)
    Q_PROPERTY(qint64 saleCount MEMBER saleCount CONSTANT)

public:
    double totalRevenue = 0;
    std::optional<double> grossProfit;
    double totalExpenses = 0;
    double totalPurchases = 0;
    std::optional<double> cashOut;
    std::optional<double> netProfit;
    double totalProfit = 0;
    double untrackedRevenue = 0;
    double totalTax = 0;
    qint64 saleCount = 0;

    static ReportSummary fromJson(const QJsonObject &json);

    bool operator==(const ReportSummary &) const = default;

private:
    QVariant qmlGrossProfit() const { return gadgetValue(grossProfit); }
    QVariant qmlCashOut() const { return gadgetValue(cashOut); }
    QVariant qmlNetProfit() const { return gadgetValue(netProfit); }
};

// A best seller of the period. "productId" must be a text or null and is not kept.
struct TopProduct {
    Q_GADGET
    Q_PROPERTY(QString productName MEMBER productName CONSTANT)
    Q_PROPERTY(double totalQuantity MEMBER totalQuantity CONSTANT)
    Q_PROPERTY(double totalRevenue MEMBER totalRevenue CONSTANT)

public:
    QString productName;
    double totalQuantity = 0;
    double totalRevenue = 0;

    static TopProduct fromJson(const QJsonObject &json);

    bool operator==(const TopProduct &) const = default;
};

// The revenue of one day; `date` as the server wrote it.
struct DailyTrendDay {
    Q_GADGET
    Q_PROPERTY(QString date MEMBER date CONSTANT)
    Q_PROPERTY(double totalRevenue MEMBER totalRevenue CONSTANT)

public:
    QString date;
    double totalRevenue = 0;

    static DailyTrendDay fromJson(const QJsonObject &json);

    bool operator==(const DailyTrendDay &) const = default;
};

// The tax charged at one rate (in percent).
struct TaxBreakdownEntry {
    Q_GADGET
    Q_PROPERTY(double taxRate MEMBER taxRate CONSTANT)
    Q_PROPERTY(double taxable MEMBER taxable CONSTANT)
    Q_PROPERTY(double taxAmount MEMBER taxAmount CONSTANT)

public:
    double taxRate = 0;
    double taxable = 0;
    double taxAmount = 0;

    static TaxBreakdownEntry fromJson(const QJsonObject &json);

    bool operator==(const TaxBreakdownEntry &) const = default;
};

// The tax of the period, by rate in server order.
struct TaxReport {
    Q_GADGET
    Q_PROPERTY(QVariantList breakdown READ qmlBreakdown CONSTANT)
    Q_PROPERTY(double totalTaxable MEMBER totalTaxable CONSTANT)
    Q_PROPERTY(double totalTax MEMBER totalTax CONSTANT)

public:
    QList<TaxBreakdownEntry> breakdown;
    double totalTaxable = 0;
    double totalTax = 0;

    // A "breakdown" that is not an array of objects fails the answer.
    static TaxReport fromJson(const QJsonObject &json);

    bool operator==(const TaxReport &) const = default;

private:
    QVariantList qmlBreakdown() const { return gadgetList(breakdown); }
};

// One product's line of the product-sales table.
struct ProductSaleRow {
    Q_GADGET
    Q_PROPERTY(QString productName MEMBER productName CONSTANT)
    Q_PROPERTY(double totalQuantity MEMBER totalQuantity CONSTANT)
    Q_PROPERTY(double totalRevenue MEMBER totalRevenue CONSTANT)
    Q_PROPERTY(double totalProfit MEMBER totalProfit CONSTANT)

public:
    QString productName;
    double totalQuantity = 0;
    double totalRevenue = 0;
    double totalProfit = 0;

    static ProductSaleRow fromJson(const QJsonObject &json);

    bool operator==(const ProductSaleRow &) const = default;
};

// The REST client of the report endpoints. Stateless over the shared HTTP client; nothing is
// caught, sorted, summed or rounded here. "from" and "to" are the caller's texts, each sent
// only when given. A body of the wrong shape fails the call (MalformedResponseException).
class ReportsApiService {
public:
    static constexpr int kTopProductsLimit = 5;
    static constexpr int kTrendDays = 7;

    ReportsApiService();
    explicit ReportsApiService(HttpClient &client);

    QCoro::Task<ReportSummary> getSummary(std::optional<QString> from, std::optional<QString> to);
    // Always asks for the top kTopProductsLimit.
    QCoro::Task<QList<TopProduct>> getTopProducts(std::optional<QString> from, std::optional<QString> to);
    // The server's last kTrendDays days.
    QCoro::Task<QList<DailyTrendDay>> getDailyTrend();
    // Without `from` this is the last kTrendDays days too: `to` alone is not sent.
    QCoro::Task<QList<DailyTrendDay>> getDailyTrend(std::optional<QString> from, std::optional<QString> to);
    QCoro::Task<TaxReport> getTaxReport(std::optional<QString> from, std::optional<QString> to);
    // The whole table of the range in one answer (not paged).
    QCoro::Task<QList<ProductSaleRow>> getProductSales(std::optional<QString> from, std::optional<QString> to);

private:
    HttpClient &m_client;
};

} // namespace tillora
