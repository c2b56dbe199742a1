/*
 * Turns one JSON object into a ProductBarcode through a JsonReader. Keys the struct has no member
 * for are read too, and their results dropped.
 */
#include "product_barcode.h"

#include "json_reader.h"

namespace tillora {

ProductBarcode ProductBarcode::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    ProductBarcode b;
    b.id = r.str(QStringLiteral("id"));
    r.str(QStringLiteral("productId"));
    r.str(QStringLiteral("storeId"));
    b.barcode = r.str(QStringLiteral("barcode"));
    b.label = r.strOrNull(QStringLiteral("label"));
    b.isPrimary = r.flag(QStringLiteral("isPrimary"), false);
    b.isGenerated = r.flag(QStringLiteral("isGenerated"), false);
    // The epoch is only a fallback argument; it never reaches the barcode.
    r.date(QStringLiteral("createdAt"), DateTime::fromMSecsSinceEpoch(0));
    return b;
}

} // namespace tillora
