/*
 * Reads stores and staff members from JSON; a flag that is missing counts as true, so such a row
 * is active.
 */
#include "admin.h"

#include "json_reader.h"

namespace tillora {

StoreData StoreData::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    StoreData s;
    s.id = r.str(QStringLiteral("id"));
    s.name = r.str(QStringLiteral("name"), QString());
    s.address = r.strOrNull(QStringLiteral("address"));
    s.phone = r.strOrNull(QStringLiteral("phone"));
    s.isActive = r.flag(QStringLiteral("isActive"), true);
    s.quickSaleEnabled = r.flag(QStringLiteral("quickSaleEnabled"), true);
    s.createdAt = r.str(QStringLiteral("createdAt"), QString());
    return s;
}

UserData UserData::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    UserData u;
    u.id = r.str(QStringLiteral("id"));
    u.name = r.str(QStringLiteral("name"), QString());
    u.email = r.str(QStringLiteral("email"), QString());
    r.strOrNull(QStringLiteral("phone"));
    // Read even when "roles" will win, so that it is checked either way.
    const QString role = r.str(QStringLiteral("role"), QStringLiteral("CASHIER"));
    const std::optional<QStringList> roles = r.stringsOrNull(QStringLiteral("roles"));
    // Keeps `roles` from being empty: ["OWNER", "CASHIER"] is taken whole and `role` ignored, an
    // empty list with role "OWNER" gives ["OWNER"], and with neither field the result is
    // ["CASHIER"].
    u.roles = roles && !roles->isEmpty() ? *roles : QStringList{role};
    u.assignedStoreId = r.strOrNull(QStringLiteral("assignedStoreId"));
    r.strOrNull(QStringLiteral("initialPassword"));
    u.isActive = r.flag(QStringLiteral("isActive"), true);
    return u;
}

} // namespace tillora
