#pragma once

#include "domain/date_time.h"

#include <QJsonObject>
#include <QString>

namespace tillora {

// One row of the list cache: a small JSON list of a store under a key (offline forms).
// Times are whole seconds (the database keeps no fraction).
struct ListCacheData {
    QString storeId;
    QString key;
    QString payloadJson;
    DateTime cachedAt;

    // "ListCacheData(storeId: st-1, key: suppliers, payloadJson: [], cachedAt: …)", fields in
    // column order.
    QString toString() const;
    // Keyed by the field names; cachedAt as milliseconds since the epoch.
    QJsonObject toJson() const;

    friend bool operator==(const ListCacheData &, const ListCacheData &) = default;
};

size_t qHash(const ListCacheData &row, size_t seed = 0) noexcept;

} // namespace tillora
