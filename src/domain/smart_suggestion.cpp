/*
 * Fills a SmartSuggestion from one of two sources, a JSON object or a Product, so that both end up
 * as the same type.
 */
#include "smart_suggestion.h"

#include "json_reader.h"
#include "product.h"

namespace tillora {

SmartSuggestion SmartSuggestion::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    SmartSuggestion s;
    s.id = r.str(QStringLiteral("id"));
    s.name = r.str(QStringLiteral("name"), QString());
    s.barcode = r.strOrNull(QStringLiteral("barcode"));
    s.sellingPrice = r.dbl(QStringLiteral("sellingPrice"), 0);
    r.dblOrNull(QStringLiteral("costPrice"));
    s.stock = r.dbl(QStringLiteral("stock"), 0);
    s.lowStockThreshold = r.dbl(QStringLiteral("lowStockThreshold"), 0);
    // The result is dropped, so the "pcs" fallback never shows up in a suggestion.
    r.str(QStringLiteral("unit"), QStringLiteral("pcs"));
    s.category = r.strOrNull(QStringLiteral("category"));
    s.brand = r.strOrNull(QStringLiteral("brand"));
    r.flag(QStringLiteral("isLooseGood"), false);
    return s;
}

// Copies member by member: a field added to the struct must be set here as well as in fromJson, or
// it keeps its default in suggestions made from products.
SmartSuggestion SmartSuggestion::fromProduct(const Product &product)
{
    SmartSuggestion s;
    s.id = product.id;
    s.name = product.name;
    s.barcode = product.barcode;
    s.sellingPrice = product.sellingPrice;
    s.stock = product.stock;
    s.lowStockThreshold = static_cast<double>(product.lowStockThreshold);
    s.category = product.category;
    s.brand = product.brand;
    return s;
}

} // namespace tillora
