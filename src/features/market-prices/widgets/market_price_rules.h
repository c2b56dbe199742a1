#pragma once

#include <QString>

#include <optional>

namespace tillora {

// The margin of a product at the prices on show (typed ones where there are any).
struct MarketMetrics {
    double cost = 0;
    double selling = 0;
    double profit = 0;
    // Profit over cost in percent; 0 without a cost above 0.
    double percent = 0;
};

MarketMetrics marketMetrics(double cost, double selling);
// "+" only for a profit above 0, then the currency symbol, then the profit with two decimals; a
// loss keeps its minus after the symbol ("৳-5.00"), unlike formatMoney.
QString marketProfitText(double profit);
// One decimal and "%"; a negative keeps its minus.
QString marketPercentText(double percent);
// The board's margin chip: "green" from 10 % (unrounded), else "amber" with a profit, else "red".
QString marketChipTone(double percent, double profit);
QString marketToneColor(const QString &tone);
// What a price field hands on: none for an empty text or one that is no number (a lone ".").
std::optional<double> marketTypedPrice(const QString &text);

} // namespace tillora
