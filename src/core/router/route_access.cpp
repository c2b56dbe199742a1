/*
 * Decides from one table which roles may open a path, and picks the page a user lands on or is
 * sent to when refused. routeRolesOf turns the user into wire names, canAccessRoute compares them
 * with the table, and the landing and fallback functions build on that answer, so a changed row
 * also changes where users are sent.
 */
#include "route_access.h"

namespace tillora {

namespace {

const QString kOwner = QStringLiteral("OWNER");
const QString kAdmin = QStringLiteral("ADMIN");
const QString kCashier = QStringLiteral("CASHIER");
const QString kStockManager = QStringLiteral("STOCK_MANAGER");

// The order is the preference: the first page the roles may open wins.
const QStringList kFallbackPages{QStringLiteral("/pos"), QStringLiteral("/products"), QStringLiteral("/profile")};

} // namespace

const QList<RouteAccessEntry> &routeAccessTable()
{
    static const QList<RouteAccessEntry> table{
        {QStringLiteral("/home"), {kOwner, kAdmin, kCashier, kStockManager}},
        {QStringLiteral("/pos"), {kOwner, kAdmin, kCashier}},
        {QStringLiteral("/sales"), {kOwner, kAdmin, kCashier}},
        {QStringLiteral("/customers"), {kOwner, kAdmin, kCashier}},
        {QStringLiteral("/products"), {kOwner, kAdmin, kStockManager}},
        {QStringLiteral("/inventory"), {kOwner, kAdmin, kStockManager}},
        {QStringLiteral("/custom-barcodes"), {kOwner, kAdmin, kStockManager}},
        {QStringLiteral("/market-prices"), {kOwner, kAdmin, kStockManager}},
        {QStringLiteral("/promotions"), {kOwner, kAdmin, kStockManager}},
        {QStringLiteral("/purchases"), {kOwner, kAdmin, kCashier, kStockManager}},
        {QStringLiteral("/suppliers"), {kOwner, kAdmin, kStockManager}},
        {QStringLiteral("/reports"), {kOwner, kAdmin}},
        {QStringLiteral("/expenses"), {kOwner, kAdmin}},
        {QStringLiteral("/activity"), {kOwner, kAdmin}},
        {QStringLiteral("/settings"), {kOwner, kAdmin}},
        // Owners have no profile page: their account lives in the settings.
        {QStringLiteral("/profile"), {kAdmin, kCashier, kStockManager}},
        {QStringLiteral("/support"), {kOwner, kAdmin, kCashier, kStockManager}},
    };
    return table;
}

// Expects a path without its query: "/pos?x=1" is covered by no row and would count as open.
bool canAccessRoute(const QString &path, const QStringList &roles)
{
    const RouteAccessEntry *best = nullptr;
    for (const RouteAccessEntry &entry : routeAccessTable()) {
        // The equality test comes first, so a path that passes startsWith is longer than the
        // prefix and at() stays in range. The "/" test keeps "/posters" out of the "/pos" row.
        const bool covers =
            path == entry.prefix || (path.startsWith(entry.prefix) && path.at(entry.prefix.size()) == QLatin1Char('/'));
        if (covers && (!best || entry.prefix.size() > best->prefix.size()))
            best = &entry;
    }
    if (!best)
        return true;
    // One matching role is enough; the roles add up.
    for (const QString &role : best->roles) {
        if (roles.contains(role))
            return true;
    }
    return false;
}

QString landingPathForRole(const QStringList &roles)
{
    if (roles.contains(kOwner) || roles.contains(kAdmin))
        return QStringLiteral("/home");
    return fallbackPathForRole(roles);
}

// A stock manager is refused "/pos" and gets "/products"; a cashier gets "/pos" at once.
QString fallbackPathForRole(const QStringList &roles)
{
    for (const QString &page : kFallbackPages) {
        if (canAccessRoute(page, roles))
            return page;
    }
    // This page may itself be closed to the roles; hasNoFallbackPage tells that case apart.
    return kFallbackPages.last();
}

bool hasNoFallbackPage(const QStringList &roles)
{
    for (const QString &page : kFallbackPages) {
        if (canAccessRoute(page, roles))
            return false;
    }
    return true;
}

QStringList routeRolesOf(const std::optional<UserInfo> &user)
{
    QStringList roles;
    if (user) {
        for (Role role : user->roles)
            roles.append(roleWire(role));
    }
    // An empty list would be refused by every row of the table, so it becomes a cashier's.
    if (roles.isEmpty())
        roles.append(kCashier);
    return roles;
}

} // namespace tillora
