#pragma once

#include "gadget_values.h"
#include "json_writer.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

#include <limits>
#include <optional>

namespace tillora {

// One line of a sale cart: a product line, or a custom-amount line of a quick sale. A value:
// a changed line is a new item made with copyWith. Drafts store each line with toJson.
struct CartItem {
    Q_GADGET
    Q_PROPERTY(QString lineId MEMBER lineId CONSTANT)
    Q_PROPERTY(QVariant productId READ qmlProductId CONSTANT)
    Q_PROPERTY(QString productName MEMBER productName CONSTANT)
    Q_PROPERTY(QVariant imageUrl READ qmlImageUrl CONSTANT)
    Q_PROPERTY(double unitPrice MEMBER unitPrice CONSTANT)
    Q_PROPERTY(QVariant originalUnitPrice READ qmlOriginalUnitPrice CONSTANT)
    Q_PROPERTY(QVariant costPrice READ qmlCostPrice CONSTANT)
    Q_PROPERTY(double quantity MEMBER quantity CONSTANT)
    Q_PROPERTY(double stock MEMBER stock CONSTANT)
    Q_PROPERTY(QString unit MEMBER unit CONSTANT)
    Q_PROPERTY(bool isLooseGood MEMBER isLooseGood CONSTANT)
    Q_PROPERTY(double taxRate MEMBER taxRate CONSTANT)
    Q_PROPERTY(double overstock READ overstock CONSTANT)

public:
    QString lineId; // the product's id, or the cart's own id for a quick line
    std::optional<QString> productId;
    QString productName;
    std::optional<QString> imageUrl;
    double unitPrice = 0;
    std::optional<double> originalUnitPrice; // list price when the line was added
    std::optional<double> costPrice;
    double quantity = 0;
    double stock = std::numeric_limits<double>::infinity(); // infinity: no stock limit
    QString unit;
    bool isLooseGood = false;
    double taxRate = 0; // percent

    // Missing "stock" (or null) gives infinity, "isLooseGood" false, "taxRate" 0.
    static CartItem fromJson(const QJsonObject &json);
    // The twelve keys in field order; an infinite or NaN stock as null.
    OrderedJson toJson() const;
    // The four fields that change on a line after it was created; the rest is kept.
    CartItem copyWith(std::optional<double> quantity = std::nullopt, std::optional<double> stock = std::nullopt,
                      std::optional<double> taxRate = std::nullopt,
                      std::optional<bool> isLooseGood = std::nullopt) const;

    // How far the quantity exceeds the known stock, to 3 decimals; 0 without a limit.
    double overstock() const;

    // All twelve fields; numbers by value, so a NaN is never equal.
    bool operator==(const CartItem &) const = default;

private:
    QVariant qmlProductId() const { return gadgetValue(productId); }
    QVariant qmlImageUrl() const { return gadgetValue(imageUrl); }
    QVariant qmlOriginalUnitPrice() const { return gadgetValue(originalUnitPrice); }
    QVariant qmlCostPrice() const { return gadgetValue(costPrice); }
};

// Combines the twelve fields in field order.
size_t qHash(const CartItem &item, size_t seed = 0) noexcept;

} // namespace tillora
