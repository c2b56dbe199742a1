/*
 * Works out how a recorded write changes stock. stockDeltaForPayload picks the sign from the kind
 * and signedItems sums the lines. The result separates "no change" (an empty map) from "unknown
 * kind" (no value).
 */
#include "stock_delta.h"

#include "platform/error_reporter.h"

#include <QJsonArray>

namespace tillora {

QVariantMap StockDelta::changesValue() const
{
    QVariantMap map;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

namespace {

QHash<QString, double> signedItems(const QJsonObject &payload, double sign)
{
    QHash<QString, double> changes;
    const QJsonValue items = payload.value(QStringLiteral("items"));
    if (!items.isArray())
        return changes;
    for (const QJsonValue &item : items.toArray()) {
        if (!item.isObject())
            continue;
        const QJsonObject line = item.toObject();
        const QJsonValue productId = line.value(QStringLiteral("productId"));
        const QJsonValue quantity = line.value(QStringLiteral("quantity"));
        if (!productId.isString() || productId.toString().isEmpty() || !quantity.isDouble())
            continue;
        // A new product starts at 0, so a sale with lines of 2 and 3 of one product ends at -5.
        changes[productId.toString()] += quantity.toDouble() * sign;
    }
    return changes;
}

} // namespace

std::optional<StockDelta> stockDeltaForPayload(const QString &kind, const QJsonObject &payload, const QString &storeId)
{
    // SaleSubmitter::enqueue calls this once the row is stored; an exception from here would fail
    // a call whose write is already in the outbox.
    try {
        if (kind == QLatin1String("sale"))
            return StockDelta{storeId, signedItems(payload, -1)};
        if (kind == QLatin1String("purchase"))
            return StockDelta{storeId, signedItems(payload, +1)};
        if (kind == QLatin1String("expense"))
            return StockDelta{storeId, {}};
        return std::nullopt;
    } catch (const std::exception &e) {
        ErrorReporter::report(e, QStringLiteral("stockDeltaForPayload"));
        return std::nullopt;
    }
}

} // namespace tillora
