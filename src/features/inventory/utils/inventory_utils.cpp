/*
 * Works out what the inventory views show about stock and money: states, signed changes, display
 * texts, margins, gauges, tile colours and grid columns. The functions calculate from their
 * arguments alone, so there is no changing state to share and no order to keep. The state from
 * stockStatusOf selects the name, label key and colours, and the index from thumbPaletteIndex
 * selects the entry in thumbPalette.
 */
#include "inventory_utils.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tillora {

namespace {

bool isFractionalUnit(const QString &unit)
{
    return unit == QLatin1String("kg") || unit == QLatin1String("liter");
}

} // namespace

// out is tested first, so with a threshold of 0 or less nothing can be low. A NaN stock fails both
// comparisons and ends as ok.
StockStatus stockStatusOf(double stock, qint64 lowStockThreshold)
{
    if (stock <= 0)
        return StockStatus::out;
    if (stock <= double(lowStockThreshold))
        return StockStatus::low;
    return StockStatus::ok;
}

QString stockStatusName(StockStatus status)
{
    switch (status) {
    case StockStatus::out:
        return QStringLiteral("out");
    case StockStatus::low:
        return QStringLiteral("low");
    case StockStatus::ok:
        break;
    }
    return QStringLiteral("ok");
}

QString stockStatusLabelKey(StockStatus status)
{
    switch (status) {
    case StockStatus::out:
        return QStringLiteral("inventory.outOfStock");
    case StockStatus::low:
        return QStringLiteral("inventory.lowStockShort");
    case StockStatus::ok:
        break;
    }
    return QStringLiteral("inventory.inStock");
}

StockStatusStyle stockStatusStyle(StockStatus status)
{
    switch (status) {
    case StockStatus::out:
        return {QColor(0xFEE2E2), QColor(0xEF4444), QColor(0x991B1B)};
    case StockStatus::low:
        return {QColor(0xFEF3C7), QColor(0xF59E0B), QColor(0x92400E)};
    case StockStatus::ok:
        break;
    }
    return {QColor(0xDCFCE7), QColor(0x22C55E), QColor(0x166534)};
}

double adjustmentDelta(const QString &kind, double value)
{
    // The test for 0 avoids the -0.0 that negating std::abs(0) would give.
    if (kind == QLatin1String("DAMAGE"))
        return value == 0 ? 0.0 : -std::abs(value);
    return value;
}

double normalizeStock(const QString &unit, double value)
{
    if (isFractionalUnit(unit))
        return value;
    return std::round(value) + 0.0; // + 0.0 turns a rounded -0 into 0
}

QString formatStock(const QString &unit, double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    QString text;
    if (isFractionalUnit(unit)) {
        text = QString::number(value, 'f', 3);
        qsizetype end = text.size();
        // The point stops this loop, so only decimals are cut: 10.000 becomes "10." and then 10,
        // never 1.
        while (end > 0 && text.at(end - 1) == QLatin1Char('0'))
            --end;
        if (end > 0 && text.at(end - 1) == QLatin1Char('.'))
            --end;
        text.truncate(end);
    } else {
        text = QString::number(std::round(value) + 0.0, 'f', 0);
    }
    // -0.0004 kg and -0.3 pcs both read as nothing at all.
    if (text == QLatin1String("-0") || text.isEmpty())
        return QStringLiteral("0");
    return text;
}

int marginOf(double cost, double selling)
{
    if (!(cost > 0))
        return 0;
    // A cost of 80 sold at 100 gives 20 / 80 * 100 = 25, and sold at 60 gives -25. A tiny cost can
    // push the quotient to infinity, which the next test turns into 0.
    const double percent = std::round((selling - cost) / cost * 100);
    if (!std::isfinite(percent))
        return 0;
    return int(std::clamp(percent, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

int shareOfTotal(int value, int total)
{
    if (total < 1)
        return 0;
    return int(std::round(double(value) / double(total) * 100));
}

StockGauge stockGaugeOf(double stock, qint64 lowStockThreshold)
{
    // Threshold 5 gives a scale of 10: the mark stands at 0.5 and a stock of 4 fills 0.4. With
    // threshold 0 the lower bound of 1 prevents a division by zero.
    const double scale = std::clamp(2.0 * double(lowStockThreshold), 1.0, 2147483648.0);
    StockGauge gauge;
    const double percent = stock / scale * 100;
    gauge.fill = std::isnan(percent) ? 0.0 : std::clamp(percent, 0.0, 100.0) / 100;
    gauge.marker = std::clamp(double(lowStockThreshold) / scale, 0.0, 1.0);
    return gauge;
}

int thumbPaletteIndex(const QString &sku)
{
    const QString seed = sku.isEmpty() ? QStringLiteral("x") : sku;
    quint64 sum = 0;
    for (const QChar c : seed)
        sum += c.unicode();
    // "A1" adds up to 65 + 49 = 114, and 114 modulo 7 is 2, green. The order of characters does
    // not count, so "1A" gets the same tile.
    return int(sum % 7);
}

ThumbPalette thumbPalette(int index)
{
    static const std::array<ThumbPalette, 7> palettes{{
        {QColor(0xEDE9FE), QColor(0xC4B5FD), QColor(0x6D28D9)}, // violet
        {QColor(0xDBEAFE), QColor(0x93C5FD), QColor(0x1D4ED8)}, // blue
        {QColor(0xDCFCE7), QColor(0x86EFAC), QColor(0x15803D)}, // green
        {QColor(0xFEF3C7), QColor(0xFCD34D), QColor(0xB45309)}, // amber
        {QColor(0xFEE2E2), QColor(0xFCA5A5), QColor(0xB91C1C)}, // red
        {QColor(0xCFFAFE), QColor(0x67E8F9), QColor(0x0E7490)}, // cyan
        {QColor(0xFCE7F3), QColor(0xF9A8D4), QColor(0xBE185D)}, // pink
    }};
    // The remainder of a negative number is negative in C++, so 7 is added before the second
    // modulo: -1 becomes 6 instead of an index out of range.
    return palettes.at(std::size_t(((index % 7) + 7) % 7));
}

int inventoryGridColumns(double availableWidth)
{
    // n cards and their gaps take 260n + 16(n - 1) = 276n - 16, hence the added 16: a width of 812
    // holds exactly 3, 811 only 2.
    const double columns = std::floor((availableWidth + 16) / 276);
    if (std::isnan(columns))
        return 1;
    return int(std::clamp(columns, 1.0, 6.0));
}

QString inventorySortLabelKey(const QString &key)
{
    if (key.isEmpty())
        return QStringLiteral("inventory.sort");
    return QStringLiteral("inventory.sort") + key.left(1).toUpper() + key.mid(1);
}

} // namespace tillora
