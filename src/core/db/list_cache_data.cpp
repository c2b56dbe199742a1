/*
 * Renders a list cache row as text or JSON and hashes it over its four fields, with a null
 * cachedAt handled apart in all three.
 */
#include "list_cache_data.h"

#include <QHash>

namespace tillora {

QString ListCacheData::toString() const
{
    // One arg() call with four strings substitutes them in a single pass, so a "%1" inside
    // payloadJson stays as it is.
    return QStringLiteral("ListCacheData(storeId: %1, key: %2, payloadJson: %3, cachedAt: %4)")
        .arg(storeId, key, payloadJson, cachedAt.isNull() ? QStringLiteral("null") : cachedAt.toIsoString());
}

QJsonObject ListCacheData::toJson() const
{
    return QJsonObject{{QStringLiteral("storeId"), storeId},
                       {QStringLiteral("key"), key},
                       {QStringLiteral("payloadJson"), payloadJson},
                       {QStringLiteral("cachedAt"), cachedAt.isNull() ? QJsonValue(QJsonValue::Null)
                                                                      : QJsonValue(cachedAt.toMSecsSinceEpoch())}};
}

size_t qHash(const ListCacheData &row, size_t seed) noexcept
{
    return qHashMulti(seed, row.storeId, row.key, row.payloadJson, row.cachedAt.isNull(),
                      row.cachedAt.isNull() ? 0 : row.cachedAt.toMSecsSinceEpoch(), row.cachedAt.microsecond());
}

} // namespace tillora
