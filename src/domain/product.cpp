/*
 * Converts a product between its JSON form and the struct, with both directions using the same key
 * names. Reading goes key by key and throws on the first fault, so a half-filled product is never
 * returned. Optional fields survive a round trip because they are written as null, which reads
 * back as no value.
 */
#include "product.h"

#include "json_reader.h"

namespace tillora {

// Keys read without a fallback must be present and not null: a null "sku" throws, a null "barcode"
// does not.
Product Product::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    Product p;
    p.id = r.str(QStringLiteral("id"));
    p.storeId = r.str(QStringLiteral("storeId"));
    p.name = r.str(QStringLiteral("name"));
    p.sku = r.str(QStringLiteral("sku"));
    p.barcode = r.strOrNull(QStringLiteral("barcode"));
    p.category = r.strOrNull(QStringLiteral("category"));
    p.brand = r.strOrNull(QStringLiteral("brand"));
    p.costPrice = r.dbl(QStringLiteral("costPrice"));
    p.sellingPrice = r.dbl(QStringLiteral("sellingPrice"));
    p.promoPrice = r.dblOrNull(QStringLiteral("promoPrice"));
    p.promoStartsAt = r.dateOrNull(QStringLiteral("promoStartsAt"));
    p.promoEndsAt = r.dateOrNull(QStringLiteral("promoEndsAt"));
    // Stock keeps its fraction, so 2.5 stays 2.5, while the threshold below is truncated and 2.9
    // becomes 2.
    p.stock = r.dbl(QStringLiteral("stock"), 0);
    p.lowStockThreshold = r.integer(QStringLiteral("lowStockThreshold"), 0);
    p.unit = r.str(QStringLiteral("unit"));
    p.isActive = r.flag(QStringLiteral("isActive"));
    p.createdAt = r.date(QStringLiteral("createdAt"));
    p.updatedAt = r.date(QStringLiteral("updatedAt"));
    p.isCustomBarcode = r.flag(QStringLiteral("isCustomBarcode"));
    p.isLooseGood = r.flag(QStringLiteral("isLooseGood"));
    p.taxRate = r.dblOrNull(QStringLiteral("taxRate"));
    p.imageUrl = r.strOrNull(QStringLiteral("imageUrl"));
    return p;
}

// A null createdAt or updatedAt is written as null, which fromJson then rejects, so both need a
// value before the result is stored for reading back.
OrderedJson Product::toJson() const
{
    return OrderedJson::object({
        {QStringLiteral("id"), id},
        {QStringLiteral("storeId"), storeId},
        {QStringLiteral("name"), name},
        {QStringLiteral("sku"), sku},
        {QStringLiteral("barcode"), barcode},
        {QStringLiteral("category"), category},
        {QStringLiteral("brand"), brand},
        {QStringLiteral("costPrice"), costPrice},
        {QStringLiteral("sellingPrice"), sellingPrice},
        {QStringLiteral("promoPrice"), promoPrice},
        {QStringLiteral("promoStartsAt"), promoStartsAt},
        {QStringLiteral("promoEndsAt"), promoEndsAt},
        {QStringLiteral("stock"), stock},
        {QStringLiteral("lowStockThreshold"), lowStockThreshold},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("isActive"), isActive},
        {QStringLiteral("createdAt"), createdAt},
        {QStringLiteral("updatedAt"), updatedAt},
        {QStringLiteral("isCustomBarcode"), isCustomBarcode},
        {QStringLiteral("isLooseGood"), isLooseGood},
        {QStringLiteral("taxRate"), taxRate},
        {QStringLiteral("imageUrl"), imageUrl},
    });
}

// Works on a copy and leaves this product as it was. updatedAt is not touched, and the figure is
// taken unchecked, negative ones included.
Product Product::withStock(double newStock) const
{
    Product p = *this;
    p.stock = newStock;
    return p;
}

} // namespace tillora
