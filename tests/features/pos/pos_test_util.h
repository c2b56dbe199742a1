/*
 * Completes a few chosen values into full product and customer JSON, so a test names only what
 * matters to it. A product goes through a seed whose empty texts stand for "use the fallback"; the
 * overload taking an id fills such a seed and calls the other one. Both kinds belong to store
 * st-1.
 */
#pragma once

// Product objects as the back-end sends them, for the sale screen's tests.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace tillora::testing {

struct ProductSeed {
    QString id = {};
    QString name = {};
    QString sku = {};
    QString barcode = {}; // empty: none
    QString createdAt = QStringLiteral("2025-06-01T08:00:00.000Z");
    QString updatedAt = QStringLiteral("2025-06-01T08:00:00.000Z");
    bool loose = false;
    double stock = 10;
};

// An empty name falls back to the id and an empty sku to the id in capitals, so id "p1" alone
// gives name "p1" and sku "P1". An empty barcode becomes JSON null, not empty text.
inline QJsonObject productJson(const ProductSeed &seed)
{
    return QJsonObject{
        {QStringLiteral("id"), seed.id},
        {QStringLiteral("storeId"), QStringLiteral("st-1")},
        {QStringLiteral("name"), seed.name.isEmpty() ? seed.id : seed.name},
        {QStringLiteral("sku"), seed.sku.isEmpty() ? seed.id.toUpper() : seed.sku},
        {QStringLiteral("barcode"), seed.barcode.isEmpty() ? QJsonValue() : QJsonValue(seed.barcode)},
        {QStringLiteral("costPrice"), 80},
        {QStringLiteral("sellingPrice"), 100},
        {QStringLiteral("stock"), seed.stock},
        {QStringLiteral("lowStockThreshold"), 5},
        {QStringLiteral("unit"), QStringLiteral("pcs")},
        {QStringLiteral("isActive"), true},
        {QStringLiteral("createdAt"), seed.createdAt},
        {QStringLiteral("updatedAt"), seed.updatedAt},
        {QStringLiteral("isCustomBarcode"), false},
        {QStringLiteral("isLooseGood"), seed.loose},
    };
}

inline QJsonObject productJson(const QString &id)
{
    // Members not named here keep the defaults of the struct.
    return productJson(ProductSeed{.id = id});
}

// Without a phone the member is still present, as JSON null.
inline QJsonObject customerJson(const QString &id, const QString &name, const QJsonValue &phone = QJsonValue())
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("storeId"), QStringLiteral("st-1")},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("phone"), phone},
                       {QStringLiteral("totalDue"), 0},
                       {QStringLiteral("createdAt"), QStringLiteral("2025-06-01T08:00:00.000Z")},
                       {QStringLiteral("updatedAt"), QStringLiteral("2025-06-01T08:00:00.000Z")}};
}

} // namespace tillora::testing
