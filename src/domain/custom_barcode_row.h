#pragma once

#include "gadget_values.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tillora {

// A row of the custom-barcodes list: a barcode and the product it points to.
struct CustomBarcodeRow {
    Q_GADGET
    Q_PROPERTY(QString barcode MEMBER barcode CONSTANT)
    Q_PROPERTY(QVariant label READ qmlLabel CONSTANT)
    Q_PROPERTY(bool isPrimary MEMBER isPrimary CONSTANT)
    Q_PROPERTY(QString productName MEMBER productName CONSTANT)
    Q_PROPERTY(double sellingPrice MEMBER sellingPrice CONSTANT)

public:
    QString barcode;
    std::optional<QString> label;
    bool isPrimary = false;
    QString productName;
    double sellingPrice = 0;

    // "barcodeId", "productId" and "sku" are checked but not kept.
    static CustomBarcodeRow fromJson(const QJsonObject &json);

    bool operator==(const CustomBarcodeRow &) const = default;

private:
    QVariant qmlLabel() const { return gadgetValue(label); }
};

} // namespace tillora
