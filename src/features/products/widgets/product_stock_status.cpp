/*
 * Sorts a product's stock into out, low or neither and turns that into the colours and texts of
 * the product rows and cards. The colours and label read only the two flags, so they cannot
 * disagree about one stock. The QML-facing methods keep no state: they classify the stock again on
 * each call and format numbers in the interface language.
 */
#include "product_stock_status.h"

#include "unit_picker_rules.h"

#include "core/services/translations.h"
#include "core/utils/money.h"

#include <QCoreApplication>

#include <cmath>

namespace tillora {

ProductStockStatus ProductStockStatus::of(double stock, qint64 lowStockThreshold)
{
    ProductStockStatus s;
    // Both flags stay false, so a NaN stock ends up green with the in-stock label.
    if (std::isnan(stock))
        return s;
    s.out = stock <= 0;
    // Out wins over low. With a threshold of 5, a stock of 0 is only out, 5 is low and 5.5 is
    // neither.
    s.low = !s.out && stock <= static_cast<double>(lowStockThreshold);
    return s;
}

QColor ProductStockStatus::color() const
{
    if (out)
        return QColor(0xEF4444);
    if (low)
        return QColor(0xF59E0B);
    return QColor(0x2EBA7C);
}

QColor ProductStockStatus::iconColor() const
{
    return out || low ? color() : QColor(0x2563EB);
}

const char *ProductStockStatus::labelKey() const
{
    if (out)
        return QT_TR_NOOP("product.out_of_stock");
    if (low)
        return QT_TR_NOOP("product.low_stock");
    return QT_TR_NOOP("product.in_stock");
}

ProductRowRules::ProductRowRules(QObject *parent) : QObject(parent) {}

QVariantMap ProductRowRules::status(double stock, double lowStockThreshold)
{
    // The cast drops the fraction: a threshold of 2.9 counts as 2, so a stock of 2.5 is not low.
    const ProductStockStatus s = ProductStockStatus::of(stock, static_cast<qint64>(lowStockThreshold));
    return {{QStringLiteral("out"), s.out},
            {QStringLiteral("low"), s.low},
            {QStringLiteral("color"), s.color()},
            {QStringLiteral("iconColor"), s.iconColor()},
            {QStringLiteral("label"), tr(s.labelKey())}};
}

QString ProductRowRules::money(double amount)
{
    return formatMoney(amount, interfaceLanguage());
}

QString ProductRowRules::total(double amount)
{
    return formatTotal(amount, interfaceLanguage());
}

QString ProductRowRules::count(double value)
{
    return formatNumber(value, interfaceLanguage());
}

QString ProductRowRules::stockText(double stock, const QString &unit)
{
    return formatNumber(stock, interfaceLanguage()) + QLatin1Char(' ') + unitDisplayName(unit);
}

QString ProductRowRules::pillText(double stock, double lowStockThreshold, const QString &unit)
{
    const ProductStockStatus s = ProductStockStatus::of(stock, static_cast<qint64>(lowStockThreshold));
    QString text = stockText(stock, unit);
    if (s.out)
        text += QStringLiteral(" (") + tr("product.out_of_stock") + QLatin1Char(')');
    return text;
}

} // namespace tillora
