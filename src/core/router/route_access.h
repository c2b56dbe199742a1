#pragma once

#include "domain/user_info.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tillora {

// Which roles may open the pages under a path prefix. Roles are wire names ("OWNER").
struct RouteAccessEntry {
    QString prefix;
    QStringList roles;
};

// The route-access table, in its order. The navigation, the command palette and some
// screens consult it as well as the router.
const QList<RouteAccessEntry> &routeAccessTable();

// The row of the longest prefix that equals the path or is followed by "/" in it (the first
// of equally long ones); a path no row covers is open to everyone.
bool canAccessRoute(const QString &path, const QStringList &roles);

// The start page of a role list: "/home" for owners and admins, else the fallback page.
QString landingPathForRole(const QStringList &roles);

// Where a refused location goes: "/pos", else "/products", else "/profile", the first the
// roles may open (or "/profile" when none).
QString fallbackPathForRole(const QStringList &roles);

// True when the roles may open none of the fallback pages ("/pos", "/products",
// "/profile"): such a user (SUPER_ADMIN alone) has no page of their own in this app.
bool hasNoFallbackPage(const QStringList &roles);

// The role wire names the checks use for the held user: ["CASHIER"] when there is none or
// the user has no roles.
QStringList routeRolesOf(const std::optional<UserInfo> &user);

} // namespace tillora
