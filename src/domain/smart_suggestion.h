#pragma once

#include "gadget_values.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace tillora {

struct Product;

// A product offered while a scanned barcode is being linked to one.
struct SmartSuggestion {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QVariant barcode READ qmlBarcode CONSTANT)
    Q_PROPERTY(double sellingPrice MEMBER sellingPrice CONSTANT)
    Q_PROPERTY(double stock MEMBER stock CONSTANT)
    Q_PROPERTY(double lowStockThreshold MEMBER lowStockThreshold CONSTANT)
    Q_PROPERTY(QVariant category READ qmlCategory CONSTANT)
    Q_PROPERTY(QVariant brand READ qmlBrand CONSTANT)

public:
    QString id;
    QString name;
    std::optional<QString> barcode;
    double sellingPrice = 0;
    double stock = 0;
    double lowStockThreshold = 0; // a number here, unlike the product's integer
    std::optional<QString> category;
    std::optional<QString> brand;

    // "costPrice", "unit" and "isLooseGood" are checked but not kept.
    static SmartSuggestion fromJson(const QJsonObject &json);
    // The suggestion the local catalogue makes of a cached product.
    static SmartSuggestion fromProduct(const Product &product);

    bool operator==(const SmartSuggestion &) const = default;

private:
    QVariant qmlBarcode() const { return gadgetValue(barcode); }
    QVariant qmlCategory() const { return gadgetValue(category); }
    QVariant qmlBrand() const { return gadgetValue(brand); }
};

} // namespace tillora
