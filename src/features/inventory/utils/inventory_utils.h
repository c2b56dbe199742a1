#pragma once

#include "domain/product.h"

#include <QColor>
#include <QString>

namespace tillora {

// The stock rules every inventory view applies. Only "kg" and "liter" hold fractional stock
// here: every other unit, "g" included, counts and shows whole units.

// The stock state of one product, in the order the "status" sort ranks them last to first.
enum class StockStatus { ok, low, out };

// out when the stock is 0 or less, low above 0 up to the threshold, else ok. Fractional
// stock is compared unrounded (2.0 kg with threshold 2 is low, 2.5 kg is ok).
StockStatus stockStatusOf(double stock, qint64 lowStockThreshold);
inline StockStatus stockStatusOf(const Product &product)
{
    return stockStatusOf(product.stock, product.lowStockThreshold);
}
// "ok", "low", "out".
QString stockStatusName(StockStatus status);
// "inventory.inStock", "inventory.lowStockShort", "inventory.outOfStock".
QString stockStatusLabelKey(StockStatus status);

// The colours of a state, one hue each: a pale background, a strong dot and gauge colour and a
// dark text colour.
struct StockStatusStyle {
    QColor background;
    QColor dot;
    QColor text;
};
StockStatusStyle stockStatusStyle(StockStatus status);

// The signed stock change of an adjustment: "DAMAGE" takes the quantity lost as −|value|
// (0 stays 0); any other kind is the value itself.
double adjustmentDelta(const QString &kind, double value);
// The stock as it is kept: unchanged for "kg" and "liter", otherwise rounded to a whole
// number, halves away from zero.
double normalizeStock(const QString &unit, double value);
// The display text of a stock figure: "kg" and "liter" with 3 decimals less trailing zeros and
// point, others as a whole number rounded half away from zero. Never "-0".
QString formatStock(const QString &unit, double value);

// The whole-number margin on cost: 0 when cost ≤ 0, else (selling − cost) ÷ cost × 100 rounded
// half away from zero.
int marginOf(double cost, double selling);

// value ÷ total × 100 rounded half away from zero; 0 when total < 1.
int shareOfTotal(int value, int total);

// The stock gauge: the share of the bar filled (0..1) and where the threshold mark stands
// (0..1). The scale is twice the threshold, kept within 1 .. 2^31.
struct StockGauge {
    double fill = 0;
    double marker = 0;
};
StockGauge stockGaugeOf(double stock, qint64 lowStockThreshold);

// The placeholder tile of a product: its palette (0 violet, 1 blue, 2 green, 3 amber, 4 red,
// 5 cyan, 6 pink) is the sum of the UTF-16 code units of the seed (the SKU, "x" when empty)
// modulo 7, so one SKU gets one colour everywhere.
struct ThumbPalette {
    QColor light;
    QColor mid;
    QColor dark;
};
int thumbPaletteIndex(const QString &sku);
ThumbPalette thumbPalette(int index);

// How many 260-wide cards fit a grid with 16 between them: 1 .. 6.
int inventoryGridColumns(double availableWidth);

// "inventory.sort" and the key with its first letter upper-cased ("inventory.sortStatus").
QString inventorySortLabelKey(const QString &key);

} // namespace tillora
