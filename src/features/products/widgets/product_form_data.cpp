/*
 * Writes the product payload as an ordered JSON object, taking the fields as they are, without
 * trimming or checks; the form state builds its dirty check on the same output.
 */
#include "product_form_data.h"

namespace tillora {

OrderedJson ProductFormData::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out.insert(QStringLiteral("name"), name);
    out.insert(QStringLiteral("sku"), sku);
    out.insert(QStringLiteral("barcode"), barcode);
    out.insert(QStringLiteral("category"), category);
    out.insert(QStringLiteral("brand"), brand);
    out.insert(QStringLiteral("costPrice"), costPrice);
    out.insert(QStringLiteral("sellingPrice"), sellingPrice);
    out.insert(QStringLiteral("stock"), stock);
    out.insert(QStringLiteral("lowStockThreshold"), lowStockThreshold);
    out.insert(QStringLiteral("unit"), unit);
    out.insert(QStringLiteral("isCustomBarcode"), isCustomBarcode);
    out.insert(QStringLiteral("isLooseGood"), isLooseGood);
    // The optional itself is passed, with no 0 put in for a product without its own rate.
    out.insert(QStringLiteral("taxRate"), taxRate);
    return out;
}

} // namespace tillora
