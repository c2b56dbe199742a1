#pragma once

#include "domain/date_time.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace tillora {

// The delta-sync position reached for a store's catalogue: the last product seen, by its
// update time and id. Stored as (cursor_updated_at, cursor_id); sent as {updatedAt, id}.
struct ProductCursor {
    QString id;
    QString updatedAt;

    friend bool operator==(const ProductCursor &, const ProductCursor &) = default;
};

// What one committed write did to the product cache, for readers that keep a decoded copy:
// either the named products of one store (each one's stored text after the write, in the
// order written: a product new to the store went to the end of its list; none: removed), or
// everything of the store (whole; every store when storeId is empty), which must be read again.
struct ProductCacheEdit {
    QString storeId;
    bool whole = false;
    QList<std::pair<QString, std::optional<QByteArray>>> products;
};

// One row of the product cache as the app reads it: a store's whole catalogue as one JSON
// list (its products in list order), and its cursor.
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
