#pragma once

#include "domain/json_writer.h"

#include <QString>

#include <optional>

namespace tillora {

// The editable payload of a product, one per form, edited in place by it.
struct ProductFormData {
    QString name; // as typed, untrimmed
    QString sku;
    QString barcode;
    QString category;
    QString brand;
    double costPrice = 0;
    double sellingPrice = 0;
    double stock = 0;
    qint64 lowStockThreshold = 1;
    QString unit = QStringLiteral("pcs");
    bool isCustomBarcode = false; // the server generates the barcode
    bool isLooseGood = false;
    std::optional<double> taxRate; // none: the shop's default rate

    // All thirteen keys, always, in this order; the body of a create as it is.
    OrderedJson toJson() const;
};

} // namespace tillora
