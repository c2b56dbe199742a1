#pragma once

#include "date_time.h"
#include "gadget_values.h"
#include "json_writer.h"

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

namespace tillora {

// One catalogue product of a store, as the product endpoints return it and as the local
// product cache stores it (written with toJson, read back with fromJson).
struct Product {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString storeId MEMBER storeId CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString sku MEMBER sku CONSTANT)
    Q_PROPERTY(QVariant barcode READ qmlBarcode CONSTANT)
    Q_PROPERTY(QVariant category READ qmlCategory CONSTANT)
    Q_PROPERTY(QVariant brand READ qmlBrand CONSTANT)
    Q_PROPERTY(double costPrice MEMBER costPrice CONSTANT)
    Q_PROPERTY(double sellingPrice MEMBER sellingPrice CONSTANT)
    Q_PROPERTY(QVariant promoPrice READ qmlPromoPrice CONSTANT)
    Q_PROPERTY(QVariant promoStartsAt READ qmlPromoStartsAt CONSTANT)
    Q_PROPERTY(QVariant promoEndsAt READ qmlPromoEndsAt CONSTANT)
    Q_PROPERTY(double stock MEMBER stock CONSTANT)
    Q_PROPERTY(qint64 lowStockThreshold MEMBER lowStockThreshold CONSTANT)
    Q_PROPERTY(QString unit MEMBER unit CONSTANT)
    Q_PROPERTY(bool isActive MEMBER isActive CONSTANT)
    Q_PROPERTY(QDateTime createdAt READ qmlCreatedAt CONSTANT)
    Q_PROPERTY(QDateTime updatedAt READ qmlUpdatedAt CONSTANT)
    Q_PROPERTY(bool isCustomBarcode MEMBER isCustomBarcode CONSTANT)
    Q_PROPERTY(bool isLooseGood MEMBER isLooseGood CONSTANT)
    Q_PROPERTY(QVariant taxRate READ qmlTaxRate CONSTANT)
    Q_PROPERTY(QVariant imageUrl READ qmlImageUrl CONSTANT)

public:
    QString id;
    QString storeId;
    QString name;
    QString sku;
    std::optional<QString> barcode;
    std::optional<QString> category;
    std::optional<QString> brand;
    double costPrice = 0;
    double sellingPrice = 0;
    std::optional<double> promoPrice;
    std::optional<DateTime> promoStartsAt;
    std::optional<DateTime> promoEndsAt;
    double stock = 0;
    qint64 lowStockThreshold = 0;
    QString unit;
    bool isActive = false;
    DateTime createdAt;
    DateTime updatedAt;
    bool isCustomBarcode = false;
    bool isLooseGood = false;
    std::optional<double> taxRate; // none: the shop's default rate applies
    std::optional<QString> imageUrl;

    // Throws MalformedResponseException naming the first missing or ill-typed key.
    static Product fromJson(const QJsonObject &json);
    // All 22 keys in field order; a field without a value as null.
    OrderedJson toJson() const;
    // The same product with another stock figure (a recorded sale or purchase moved it).
    Product withStock(double newStock) const;

    bool operator==(const Product &) const = default;

private:
    QVariant qmlBarcode() const { return gadgetValue(barcode); }
    QVariant qmlCategory() const { return gadgetValue(category); }
    QVariant qmlBrand() const { return gadgetValue(brand); }
    QVariant qmlPromoPrice() const { return gadgetValue(promoPrice); }
    QVariant qmlPromoStartsAt() const { return gadgetValue(promoStartsAt); }
    QVariant qmlPromoEndsAt() const { return gadgetValue(promoEndsAt); }
    QDateTime qmlCreatedAt() const { return gadgetValue(createdAt); }
    QDateTime qmlUpdatedAt() const { return gadgetValue(updatedAt); }
    QVariant qmlTaxRate() const { return gadgetValue(taxRate); }
    QVariant qmlImageUrl() const { return gadgetValue(imageUrl); }
};

} // namespace tillora
