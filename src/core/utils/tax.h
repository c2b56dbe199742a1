#pragma once

#include "domain/shop_tax.h"

#include <QList>
#include <QString>

#include <optional>

namespace tillora {

// One cart line fed to the computation: unit price, quantity, tax rate in percent.
struct TaxLineInput {
    double price = 0;
    double quantity = 0;
    double rate = 0;
};

// Per-line result: the rate applied (0 in mode none), the line's tax and its taxable amount.
struct TaxLineResult {
    double rate = 0;
    double tax = 0;
    double taxable = 0;
};

// Tax per rate, for receipts and the sale detail.
struct TaxBreakdownRow {
    double rate = 0; // percent
    double taxable = 0;
    double tax = 0;

    friend bool operator==(const TaxBreakdownRow &, const TaxBreakdownRow &) = default;
    // "TaxBreakdownRow(15.0%, taxable: 100.0, tax: 15.0)"
    QString toString() const;
};

size_t qHash(const TaxBreakdownRow &row, size_t seed = 0) noexcept;

struct SaleTaxResult {
    double tax = 0;                   // total tax
    double total = 0;                 // amount to pay
    QList<TaxBreakdownRow> breakdown; // ascending by rate; empty in mode none
};

// Tax and amount to pay of a cart with one cart-level discount. Every money step is rounded to
// cents; the discount is spread over the lines by largest remainder so the shares add up to it
// exactly. Never fails: NaN and infinite prices, quantities, rates and discounts count as 0, a
// negative discount as 0, one above the subtotal as the subtotal.
SaleTaxResult computeSaleTax(const QList<TaxLineInput> &lines, TaxMode mode, double discount);

// Each line's share of the discount (in the currency unit, whole cents), given the lines'
// grosses. Shares add up to the discount rounded to cents; nothing is shared when the discount
// or the grosses' sum is not above 0.
QList<double> allocateDiscount(const QList<double> &grosses, double discount);

// The rate a product sells at: 0 while the shop's tax is off; the product's own rate (clamped
// to 0..100) when it has one; else the shop's default rate.
double rateForProduct(std::optional<double> productRate, const ShopTaxSettings &settings);

// The tax settings of a shop that has saved none: the market's tax defaults, with tax off.
ShopTaxSettings resolveShopTax(const std::optional<QString> &country);

} // namespace tillora
