/*
 * Reads one page of a list answer into typed rows, leaving the row format to a callback; an
 * exception from any row or key abandons the whole page.
 */
#pragma once

#include "json_reader.h"

#include <QJsonObject>
#include <QList>

#include <functional>
#include <optional>

namespace tillora {

// One page of a list endpoint. "page" and "limit" are read only to check them.
template <typename T> struct Paginated {
    QList<T> data;
    qint64 total = 0;
    qint64 totalPages = 0;
    std::optional<QJsonObject> meta;

    static Paginated fromJson(const QJsonObject &json, const std::function<T(const QJsonObject &)> &readItem)
    {
        const JsonReader r(json);
        Paginated page;
        const QList<QJsonObject> rows = r.objects(QStringLiteral("data"));
        page.data.reserve(rows.size());
        for (const QJsonObject &row : rows)
            page.data.append(readItem(row));
        page.total = r.integer(QStringLiteral("total"), 0);
        // The results are dropped but the calls still matter: an array under "page" throws, while
        // an absent key passes through its fallback.
        r.integer(QStringLiteral("page"), 1);
        r.integer(QStringLiteral("limit"), 0);
        page.totalPages = r.integer(QStringLiteral("totalPages"), 0);
        page.meta = r.objOrNull(QStringLiteral("meta"));
        return page;
    }
};

} // namespace tillora
