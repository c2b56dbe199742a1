#pragma once

#include <QHash>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tillora {

// The stock change one recorded write causes in a store: product id → signed quantity
// (negative for a sale). An expense changes nothing: its map is empty.
struct StockDelta {
    Q_GADGET
    Q_PROPERTY(QString storeId MEMBER storeId)
    Q_PROPERTY(QVariantMap changes READ changesValue)

public:
    QString storeId;
    QHash<QString, double> changes;

    QVariantMap changesValue() const;

    friend bool operator==(const StockDelta &, const StockDelta &) = default;
};

// The stock change of a write of the kind ("sale" −1 per unit, "purchase" +1, "expense" an
// empty map; any other kind: nothing). Lines count when they are objects with a non-empty
// text "productId" and a numeric "quantity"; the same product on several lines is summed.
// "items" that is not an array gives an empty map. Never throws: a failure is reported and
// gives nothing.
std::optional<StockDelta> stockDeltaForPayload(const QString &kind, const QJsonObject &payload, const QString &storeId);

} // namespace tillora

Q_DECLARE_METATYPE(tillora::StockDelta)
