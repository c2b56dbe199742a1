#pragma once

#include <QJsonObject>
#include <QString>

namespace tillora::testing {

// A customer as the server lists it: of store "st-1", created and last changed on 1 June 2025.
inline QJsonObject customerJson(const QString &id, const QString &name, double due)
{
    return QJsonObject{{"id", id},
                       {"storeId", "st-1"},
                       {"name", name},
                       {"totalDue", due},
                       {"createdAt", "2025-06-01T08:00:00.000Z"},
                       {"updatedAt", "2025-06-01T08:00:00.000Z"}};
}

} // namespace tillora::testing
