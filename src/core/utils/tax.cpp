/*
 * Computes a cart's tax and total under one discount, and supplies the rates and default settings
 * for it. computeSaleTax rounds each line's gross, caps the discount at the subtotal, has
 * allocateDiscount split it over the lines, then taxes what is left of each line and gathers the
 * tax by rate. Amounts travel between these steps as doubles in the currency unit, while the split
 * itself counts in whole cents.
 */
#include "core/utils/tax.h"

#include "core/utils/markets.h"
#include "core/utils/money.h"
#include "domain/json_reader.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tillora {

namespace {

double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0;
}

double clampRate(double rate)
{
    // An infinite rate gives 0 like NaN does, not the upper limit of 100.
    if (!std::isfinite(rate) || rate <= 0)
        return 0;
    return rate > 100 ? 100 : rate;
}

// Amounts beyond this many cents cannot be counted exactly in doubles; a discount over such
// amounts is not split over the lines (the total still takes it).
constexpr double kMaxExactCents = 9007199254740992.0; // 2^53

} // namespace

QString TaxBreakdownRow::toString() const
{
    // The "%" after the first placeholder has no digit behind it, so arg() leaves it as a percent
    // sign.
    return QStringLiteral("TaxBreakdownRow(%1%, taxable: %2, tax: %3)")
        .arg(JsonReader::numberText(rate), JsonReader::numberText(taxable), JsonReader::numberText(tax));
}

size_t qHash(const TaxBreakdownRow &row, size_t seed) noexcept
{
    // Mixes the same three fields that operator== compares, so equal rows hash alike.
    return qHashMulti(seed, row.rate, row.taxable, row.tax);
}

QList<double> allocateDiscount(const QList<double> &grosses, double discount)
{
    const qsizetype n = grosses.size();
    QList<double> shares(n, 0.0);
    const double d = std::round(discount * 100);
    // Written as a negation so that NaN, which fails every comparison, leaves here too. The shares
    // are still all 0 at this point, as they are at the other early returns.
    if (!(d > 0) || d > kMaxExactCents)
        return shares;
    QList<double> cents(n);
    double sumCents = 0;
    for (qsizetype i = 0; i < n; ++i) {
        cents[i] = std::round(grosses[i] * 100);
        if (!(std::fabs(cents[i]) <= kMaxExactCents))
            return shares;
        sumCents += cents[i];
    }
    if (!(sumCents > 0) || sumCents > kMaxExactCents)
        return shares;

    const auto D = static_cast<qint64>(d);
    QList<qint64> base(n);
    QList<double> fraction(n);
    qint64 given = 0;
    for (qsizetype i = 0; i < n; ++i) {
        // D and G are whole numbers below 2^53, so the double product is the exact product
        // correctly rounded, as if multiplied in integers first.
        const double exact = d * cents[i] / sumCents;
        // Rounding down first means the shares cannot give away too much; what is missing is
        // handed out cent by cent below.
        const double floored = std::floor(exact);
        if (!(std::fabs(floored) <= kMaxExactCents))
            return shares;
        base[i] = static_cast<qint64>(floored);
        fraction[i] = exact - floored;
        given += base[i];
    }

    // One more cent to each of the lines with the largest fractions, ties to the earlier line.
    QList<qsizetype> order(n);
    std::iota(order.begin(), order.end(), qsizetype(0));
    // The tie rule rests on the stable sort; std::sort may put equal fractions in any order.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return fraction[a] > fraction[b]; });
    // For 100 cents over three equal lines the floors are 33 each, 99 together, so one cent is
    // left and the first line takes it: 34, 33, 33.
    const qint64 leftover = D - given;
    for (qsizetype k = 0; k < n && k < leftover; ++k)
        ++base[order[k]];

    for (qsizetype i = 0; i < n; ++i)
        shares[i] = static_cast<double>(base[i]) / 100;
    return shares;
}

SaleTaxResult computeSaleTax(const QList<TaxLineInput> &lines, TaxMode mode, double discount)
{
    QList<double> grosses;
    grosses.reserve(lines.size());
    double sum = 0.0;
    for (const TaxLineInput &line : lines) {
        // The product is checked again because two finite factors can overflow: 1e200 times 1e200
        // is infinite and counts as 0.
        const double gross = toMoney(finiteOrZero(finiteOrZero(line.price) * finiteOrZero(line.quantity)));
        grosses.append(gross);
        sum += gross;
    }
    const double subtotal = toMoney(sum);

    double disc = std::isfinite(discount) && discount > 0 ? discount : 0;
    // Rounded here so that the split and the total both work from the same whole-cent amount.
    disc = toMoney(std::min(disc, subtotal));

    const QList<double> shares = allocateDiscount(grosses, disc);

    QList<TaxLineResult> results;
    results.reserve(lines.size());
    double taxSum = 0.0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Subtracting cent amounts in doubles can leave a residue (0.3 - 0.1 gives
        // 0.19999999999999998), which is removed before the tax is taken.
        const double net = std::round((grosses[i] - shares[i]) * 100) / 100;
        const double rate = clampRate(lines[i].rate);
        double tax = 0;
        // An inclusive net already contains its tax: 115 at 15% holds 15 of tax and 100 taxable.
        // An exclusive one has it added: 100 at 15% gives 15 of tax, and the total grows to 115
        // further down.
        if (mode == TaxMode::inclusive)
            tax = toMoney(net * rate / (100 + rate));
        else if (mode == TaxMode::exclusive)
            tax = toMoney(net * rate / 100);
        const double taxable = mode == TaxMode::inclusive ? toMoney(net - tax) : toMoney(net);
        results.append({mode == TaxMode::none ? 0 : rate, tax, taxable});
        taxSum += tax;
    }

    SaleTaxResult result;
    result.tax = toMoney(taxSum);
    result.total = toMoney(std::max(0.0, subtotal - disc));
    if (mode == TaxMode::exclusive)
        result.total = toMoney(result.total + result.tax);

    if (mode != TaxMode::none) {
        for (const TaxLineResult &line : std::as_const(results)) {
            // A line whose tax is 0, through its rate or through rounding, adds no row and no
            // taxable amount, so the breakdown's taxable amounts need not cover the whole cart.
            if (line.tax == 0)
                continue;
            auto row = std::find_if(result.breakdown.begin(), result.breakdown.end(),
                                    [&](const TaxBreakdownRow &r) { return r.rate == line.rate; });
            if (row == result.breakdown.end()) {
                result.breakdown.append({line.rate, 0, 0});
                // The append may move the list's storage, so the iterator is taken anew.
                row = result.breakdown.end() - 1;
            }
            row->taxable = toMoney(row->taxable + line.taxable);
            row->tax = toMoney(row->tax + line.tax);
        }
        std::stable_sort(result.breakdown.begin(), result.breakdown.end(),
                         [](const TaxBreakdownRow &a, const TaxBreakdownRow &b) { return a.rate < b.rate; });
    }
    return result;
}

double rateForProduct(std::optional<double> productRate, const ShopTaxSettings &settings)
{
    if (!settings.enabled)
        return 0;
    // The test is for presence, not for a value above 0, so a product with its own rate of 0 does
    // not fall back to the shop's default.
    if (productRate)
        return asTaxRate(productRate);
    return settings.defaultRate;
}

ShopTaxSettings resolveShopTax(const std::optional<QString> &country)
{
    // The market's rate goes into standardRate only; defaultRate stays 0, and with enabled false
    // rateForProduct answers 0 for any product.
    const Market &market = marketFor(country);
    ShopTaxSettings s;
    s.enabled = false;
    s.taxId.reset();
    s.defaultRate = 0;
    s.pricesIncludeTax = market.pricesIncludeTax;
    s.mode = TaxMode::none;
    s.label = market.taxLabel;
    s.idLabel = market.taxIdLabel;
    s.rates = market.taxRates;
    s.standardRate = market.standardRate;
    return s;
}

} // namespace tillora
