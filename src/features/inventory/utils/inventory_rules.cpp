/*
 * Passes the calls of the QML views on to the free functions of inventory_utils and to the money,
 * translation and encoding helpers, and turns the results into types QML can read. Colour and
 * gauge structs become maps with string keys. A stock state travels as its name: statusOf gives it
 * out, and statusLabelKey and statusStyle take it back through statusNamed. Nothing is kept
 * between calls, so they can come in any order.
 */
#include "inventory_rules.h"

#include "core/router/route.h"
#include "core/services/translations.h"
#include "core/utils/money.h"
#include "features/inventory/utils/inventory_utils.h"

#include <limits>

namespace tillora {

namespace {

// A name that matches neither test becomes ok, so an empty or misspelt status shows as in stock.
StockStatus statusNamed(const QString &status)
{
    if (status == QLatin1String("out"))
        return StockStatus::out;
    if (status == QLatin1String("low"))
        return StockStatus::low;
    return StockStatus::ok;
}

// The fraction is cut off: 2.9 becomes 2, so a stock of 2.5 then counts as ok.
qint64 threshold(double value)
{
    // The clamp would let NaN through, and converting NaN to an integer is undefined.
    if (!(value == value)) // NaN
        return 0;
    return qint64(std::clamp(value, double(std::numeric_limits<qint64>::min()),
                             double(std::numeric_limits<qint64>::max())));
}

} // namespace

QString InventoryRules::statusOf(double stock, double lowStockThreshold)
{
    return stockStatusName(stockStatusOf(stock, threshold(lowStockThreshold)));
}

QString InventoryRules::statusLabelKey(const QString &status)
{
    return stockStatusLabelKey(statusNamed(status));
}

QVariantMap InventoryRules::statusStyle(const QString &status)
{
    const StockStatusStyle style = stockStatusStyle(statusNamed(status));
    return {{QStringLiteral("background"), style.background},
            {QStringLiteral("dot"), style.dot},
            {QStringLiteral("text"), style.text}};
}

QString InventoryRules::formatStock(const QString &unit, double value)
{
    // The namespace is needed: a bare formatStock would find this member and call itself without
    // end.
    return tillora::formatStock(unit, value);
}

int InventoryRules::marginOf(double cost, double selling)
{
    return tillora::marginOf(cost, selling);
}

int InventoryRules::shareOfTotal(int value, int total)
{
    return tillora::shareOfTotal(value, total);
}

QVariantMap InventoryRules::gauge(double stock, double lowStockThreshold)
{
    const StockGauge g = stockGaugeOf(stock, threshold(lowStockThreshold));
    return {{QStringLiteral("fill"), g.fill}, {QStringLiteral("marker"), g.marker}};
}

QVariantMap InventoryRules::thumbPalette(const QString &sku)
{
    const ThumbPalette p = tillora::thumbPalette(thumbPaletteIndex(sku));
    return {{QStringLiteral("light"), p.light}, {QStringLiteral("mid"), p.mid}, {QStringLiteral("dark"), p.dark}};
}

int InventoryRules::gridColumns(double availableWidth)
{
    return inventoryGridColumns(availableWidth);
}

QString InventoryRules::sortLabelKey(const QString &key)
{
    return inventorySortLabelKey(key);
}

QString InventoryRules::money(double amount)
{
    return formatMoney(amount, Translations::figuresLanguage());
}

QString InventoryRules::total(double amount)
{
    return formatTotal(amount, Translations::figuresLanguage());
}

QString InventoryRules::encode(const QString &value)
{
    return encodeComponent(value);
}

} // namespace tillora
