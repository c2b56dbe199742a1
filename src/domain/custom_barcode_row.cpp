/*
 * Builds a barcode row from a JSON object through JsonReader, which throws on a wrong type.
 */
#include "custom_barcode_row.h"

#include "json_reader.h"

namespace tillora {

CustomBarcodeRow CustomBarcodeRow::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    CustomBarcodeRow row;
    // The value is dropped, but the read still throws when the key is missing or not a string.
    r.str(QStringLiteral("barcodeId"));
    row.barcode = r.str(QStringLiteral("barcode"));
    row.label = r.strOrNull(QStringLiteral("label"));
    row.isPrimary = r.flag(QStringLiteral("isPrimary"), false);
    r.str(QStringLiteral("productId"));
    row.productName = r.str(QStringLiteral("productName"), QString());
    row.sellingPrice = r.dbl(QStringLiteral("sellingPrice"), 0);
    r.str(QStringLiteral("sku"), QString());
    return row;
}

} // namespace tillora
