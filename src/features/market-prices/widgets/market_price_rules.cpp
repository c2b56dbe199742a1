/*
 * Works out a product's margin and how to show it, as plain functions without state.
 * marketMetrics() gives the numbers, the text functions format them, and marketChipTone() picks a
 * tone name that marketToneColor() turns into a colour.
 */
#include "market_price_rules.h"

#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"

namespace tillora {

MarketMetrics marketMetrics(double cost, double selling)
{
    MarketMetrics m;
    m.cost = cost;
    m.selling = selling;
    m.profit = selling - cost;
    // Cost 50 and selling 60 give 20. The guard avoids dividing by zero: a product without a cost
    // has 0 percent whatever its profit, so its chip is amber at best.
    m.percent = cost > 0 ? m.profit / cost * 100 : 0;
    return m;
}

QString marketProfitText(double profit)
{
    QString digits = QString::number(profit, 'f', 2);
    // A loss smaller than half a cent is no loss on screen.
    if (digits == QLatin1String("-0.00"))
        digits = QStringLiteral("0.00");
    return (profit > 0 ? QStringLiteral("+") : QString()) + currencySymbol() + digits;
}

QString marketPercentText(double percent)
{
    return QString::number(percent, 'f', 1) + QLatin1Char('%');
}

QString marketChipTone(double percent, double profit)
{
    // The percentage is tested before the profit: 9.96 prints as "10.0%" but is still amber.
    if (percent >= 10)
        return QStringLiteral("green");
    if (profit > 0)
        return QStringLiteral("amber");
    return QStringLiteral("red");
}

QString marketToneColor(const QString &tone)
{
    if (tone == QLatin1String("green"))
        return QStringLiteral("#16A34A");
    if (tone == QLatin1String("amber"))
        return QStringLiteral("#D97706");
    return QStringLiteral("#DC2626");
}

std::optional<double> marketTypedPrice(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    return parseDecimal(text);
}

} // namespace tillora
