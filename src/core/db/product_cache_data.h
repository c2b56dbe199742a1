#pragma once

#include "domain/date_time.h"

#include <QString>

#include <optional>

namespace tillora {

// The delta-sync position reached for a store's catalogue: the last product seen, by its
// update time and id. Stored as (cursor_updated_at, cursor_id); sent as {updatedAt, id}.
struct ProductCursor {
    QString id;
    QString updatedAt;

    friend bool operator==(const ProductCursor &, const ProductCursor &) = default;
};

// One row of the product cache: a store's whole catalogue as one JSON list, and its cursor.
struct ProductCacheData {
    QString storeId;
    QString payloadJson;
    DateTime cachedAt;
    std::optional<QString> cursorUpdatedAt;
    std::optional<QString> cursorId;

    // The stored cursor when both halves are set.
    std::optional<ProductCursor> cursor() const;

    // "ProductCacheData(storeId: st-1, …)", fields in column order; null as "null".
    QString toString() const;

    friend bool operator==(const ProductCacheData &, const ProductCacheData &) = default;
};

size_t qHash(const ProductCacheData &row, size_t seed = 0) noexcept;

} // namespace tillora
