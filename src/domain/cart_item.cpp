/*
 * Converts a cart line to and from JSON and gives it a partial copy, an overstock amount and a
 * hash. An infinite `stock` means that no limit is known: reading sets it when the number is
 * absent, writing leaves the number out again, and overstock() answers 0 for it.
 */
#include "cart_item.h"

#include "json_reader.h"

#include <cmath>

namespace tillora {

namespace {

using ::qHash; // the Qt overloads, which tillora::qHash would hide

// An absent value is mixed in as `false` instead of being skipped, so it still moves the running
// hash on.
size_t hashOf(const std::optional<QString> &v, size_t seed)
{
    return v ? qHash(*v, seed) : qHash(false, seed);
}
size_t hashOf(const std::optional<double> &v, size_t seed)
{
    return v ? qHash(*v, seed) : qHash(false, seed);
}

} // namespace

CartItem CartItem::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    CartItem item;
    item.lineId = r.str(QStringLiteral("lineId"));
    item.productId = r.strOrNull(QStringLiteral("productId"));
    item.productName = r.str(QStringLiteral("productName"));
    item.imageUrl = r.strOrNull(QStringLiteral("imageUrl"));
    item.unitPrice = r.dbl(QStringLiteral("unitPrice"));
    item.originalUnitPrice = r.dblOrNull(QStringLiteral("originalUnitPrice"));
    item.costPrice = r.dblOrNull(QStringLiteral("costPrice"));
    item.quantity = r.dbl(QStringLiteral("quantity"));
    item.stock = r.dblOrNull(QStringLiteral("stock")).value_or(std::numeric_limits<double>::infinity());
    item.unit = r.str(QStringLiteral("unit"));
    item.isLooseGood = r.flagOrNull(QStringLiteral("isLooseGood")).value_or(false);
    item.taxRate = r.dblOrNull(QStringLiteral("taxRate")).value_or(0);
    return item;
}

OrderedJson CartItem::toJson() const
{
    // JSON has no number for infinity, so `stock` is written as a number only when finite.
    return OrderedJson::object({
        {QStringLiteral("lineId"), lineId},
        {QStringLiteral("productId"), productId},
        {QStringLiteral("productName"), productName},
        {QStringLiteral("imageUrl"), imageUrl},
        {QStringLiteral("unitPrice"), unitPrice},
        {QStringLiteral("originalUnitPrice"), originalUnitPrice},
        {QStringLiteral("costPrice"), costPrice},
        {QStringLiteral("quantity"), quantity},
        {QStringLiteral("stock"), std::isfinite(stock) ? OrderedJson(stock) : OrderedJson()},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("isLooseGood"), isLooseGood},
        {QStringLiteral("taxRate"), taxRate},
    });
}

// An argument left as nullopt keeps the present value. To lift the stock limit, pass infinity,
// since nullopt would keep the old limit.
CartItem CartItem::copyWith(std::optional<double> newQuantity, std::optional<double> newStock,
                            std::optional<double> newTaxRate, std::optional<bool> newIsLooseGood) const
{
    CartItem item = *this;
    if (newQuantity)
        item.quantity = *newQuantity;
    if (newStock)
        item.stock = *newStock;
    if (newTaxRate)
        item.taxRate = *newTaxRate;
    if (newIsLooseGood)
        item.isLooseGood = *newIsLooseGood;
    return item;
}

double CartItem::overstock() const
{
    if (!std::isfinite(stock))
        return 0;
    const double x = quantity - stock;
    // Written as a negation so that a NaN difference also gives 0.
    if (!(x > 0))
        return 0;
    // Rounding to thousandths removes binary noise: 2.3 - 2 is slightly under 0.3, times 1000
    // rounds to 300, and the result is 0.3. An excess below 0.0005 becomes 0.
    return std::round(x * 1000) / 1000; // std::round: halves away from zero
}

size_t qHash(const CartItem &item, size_t seed) noexcept
{
    using ::qHash;
    // Each result seeds the next call, so the position of a value counts as well as the value. A
    // field hashed here must also take part in equality, or equal items could get different
    // hashes.
    size_t h = seed;
    h = qHash(item.lineId, h);
    h = hashOf(item.productId, h);
    h = qHash(item.productName, h);
    h = hashOf(item.imageUrl, h);
    h = qHash(item.unitPrice, h);
    h = hashOf(item.originalUnitPrice, h);
    h = hashOf(item.costPrice, h);
    h = qHash(item.quantity, h);
    h = qHash(item.stock, h);
    h = qHash(item.unit, h);
    h = qHash(item.isLooseGood, h);
    h = qHash(item.taxRate, h);
    return h;
}

} // namespace tillora
