/*
 * Gives the sync cursor of a product cache row, when it is complete, and turns the row into text
 * and a hash value.
 */
#include "product_cache_data.h"

#include <QHash>

namespace tillora {

std::optional<ProductCursor> ProductCacheData::cursor() const
{
    if (!cursorId || !cursorUpdatedAt)
        return std::nullopt;
    // ProductCursor takes the id first, the reverse of the column order. Both members are QString,
    // so swapped arguments would still compile.
    return ProductCursor{*cursorId, *cursorUpdatedAt};
}

QString ProductCacheData::toString() const
{
    const QString null = QStringLiteral("null");
    return QStringLiteral("ProductCacheData(storeId: %1, payloadJson: %2, cachedAt: %3, cursorUpdatedAt: %4, "
                          "cursorId: %5)")
        .arg(storeId, payloadJson, cachedAt.isNull() ? null : cachedAt.toIsoString(), cursorUpdatedAt.value_or(null),
             cursorId.value_or(null));
}

size_t qHash(const ProductCacheData &row, size_t seed) noexcept
{
    return qHashMulti(seed, row.storeId, row.payloadJson, row.cachedAt.isNull(),
                      row.cachedAt.isNull() ? 0 : row.cachedAt.toMSecsSinceEpoch(), row.cursorUpdatedAt.has_value(),
                      row.cursorUpdatedAt.value_or(QString()), row.cursorId.has_value(),
                      row.cursorId.value_or(QString()));
}

} // namespace tillora
