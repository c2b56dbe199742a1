/*
 * Works out profit and margin on cost, and turns a margin into the text and colour of a chip. For
 * QML, PriceRules::margin packs the computed struct into a map, and chipText and chipColor rebuild
 * the struct from that map through fromMap before formatting. Two further helpers convert between
 * a price and its field text. Nothing is stored between calls, so they may come in any order.
 */
#include "price_margin.h"

#include "core/utils/money.h"
#include "core/utils/parse_decimal.h"

#include <QVariantMap>

namespace tillora {

std::optional<Margin> computeMargin(double cost, double selling)
{
    // Written as negations so that NaN, which fails every comparison, is refused too; a zero cost
    // would otherwise be divided by below.
    if (!(cost > 0) || !(selling > 0))
        return std::nullopt;
    Margin m;
    m.profit = selling - cost;
    // The base is the cost, not the selling price: cost 80 and selling 100 give profit 20 and 25
    // percent.
    m.percent = m.profit / cost * 100;
    m.isLoss = m.profit < 0;
    m.isZero = m.profit == 0;
    return m;
}

QString marginChipText(const Margin &margin)
{
    // Fixed-point formatting rounds a half away from zero and keeps the sign of a rounded
    // -0; printf-style rounding (half to even) or integer conversion would lose either.
    if (margin.isLoss)
        return QString::number(margin.percent, 'f', 0) + QLatin1Char('%');
    if (margin.isZero)
        return QStringLiteral("0%");
    // Zero is decided by the exact flag above, not by the rounded figure, so a profit of 0.3
    // percent reads "+0%".
    return QLatin1Char('+') + QString::number(margin.percent, 'f', 0) + QLatin1Char('%');
}

QColor marginChipColor(const Margin &margin)
{
    if (margin.isLoss)
        return QColor(PriceRules::kLossColor);
    if (margin.isZero)
        return QColor(PriceRules::kZeroColor);
    return QColor(PriceRules::kProfitColor);
}

QString priceInputInitialText(double value)
{
    return value == 0 ? QString() : formatJsNumber(value);
}

double priceInputValue(const QString &text)
{
    return parseDecimal(text).value_or(0);
}

PriceRules::PriceRules(QObject *parent) : QObject(parent) {}

namespace {

Margin fromMap(const QVariantMap &map)
{
    // A missing key reads as 0 or false, so the key names must match those margin() writes.
    Margin m;
    m.profit = map.value(QStringLiteral("profit")).toDouble();
    m.percent = map.value(QStringLiteral("percent")).toDouble();
    m.isLoss = map.value(QStringLiteral("isLoss")).toBool();
    m.isZero = map.value(QStringLiteral("isZero")).toBool();
    return m;
}

} // namespace

QVariant PriceRules::margin(double cost, double selling)
{
    const std::optional<Margin> m = computeMargin(cost, selling);
    if (!m)
        return QVariant::fromValue(nullptr);
    return QVariantMap{{QStringLiteral("profit"), m->profit},
                       {QStringLiteral("percent"), m->percent},
                       {QStringLiteral("isLoss"), m->isLoss},
                       {QStringLiteral("isZero"), m->isZero}};
}

QString PriceRules::symbol()
{
    return currencySymbol();
}

QString PriceRules::chipText(const QVariantMap &margin)
{
    return marginChipText(fromMap(margin));
}

QColor PriceRules::chipColor(const QVariantMap &margin)
{
    return marginChipColor(fromMap(margin));
}

} // namespace tillora
