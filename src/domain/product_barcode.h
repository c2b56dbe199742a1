#pragma once

#include "gadget_values.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tillora {

// An extra barcode of a product, as the product editor's barcode manager lists them.
struct ProductBarcode {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString barcode MEMBER barcode CONSTANT)
    Q_PROPERTY(QVariant label READ qmlLabel CONSTANT)
    Q_PROPERTY(bool isPrimary MEMBER isPrimary CONSTANT)
    Q_PROPERTY(bool isGenerated MEMBER isGenerated CONSTANT)

public:
    QString id;
    QString barcode;
    std::optional<QString> label;
    bool isPrimary = false;
    bool isGenerated = false;

    // "productId", "storeId" and "createdAt" are checked but not kept.
    static ProductBarcode fromJson(const QJsonObject &json);

    bool operator==(const ProductBarcode &) const = default;

private:
    QVariant qmlLabel() const { return gadgetValue(label); }
};

} // namespace tillora
