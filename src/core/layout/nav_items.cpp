/*
 * Holds three fixed tables of pages and turns them into the lists QML draws for a set of roles.
 * Rows first pass a visibility filter that asks the route access rules; those of the main table
 * are then gathered into titled sections and account rows, and the result becomes variant maps.
 * The tables are built on first use and not changed afterwards, so they can be handed out by
 * reference. Highlighting works apart from them, on the match path that each map carries.
 */
#include "nav_items.h"

#include "core/router/route_access.h"

#include <QHash>
#include <QVariantMap>

namespace tillora {

namespace {

const QString kSettings = QStringLiteral("/settings");

// An empty match leaves the match path to be derived from the path. Rows built here have a group,
// which navSections needs to place them.
NavItem row(const char *label, int icon, const char *path, NavGroup group, const char *match = "",
            bool fallback = false)
{
    return NavItem{QString::fromLatin1(label), icon,   QString::fromLatin1(path), QString::fromLatin1(match), {},
                   fallback,                   group};
}

// Without a group the row would be dropped by navSections, so lists of these rows are shown flat.
NavItem bare(const char *label, int icon, const char *path)
{
    return NavItem{QString::fromLatin1(label), icon, QString::fromLatin1(path), {}, {}, false, std::nullopt};
}

// The colour is a swatch name, not a hex value; toVariant looks it up.
NavItem tile(const char *label, int icon, const char *path, const char *colour, bool fallback = false)
{
    return NavItem{QString::fromLatin1(label), icon,     QString::fromLatin1(path), {}, QString::fromLatin1(colour),
                   fallback,                   std::nullopt};
}

// An empty role list is judged as a cashier's, so the access check gets at least one role to work
// with.
QStringList effectiveRoles(const QStringList &roles)
{
    return roles.isEmpty() ? QStringList{QStringLiteral("CASHIER")} : roles;
}

// The swatches of the More sheet's tiles, at their primary shade.
QString swatchHex(const QString &name)
{
    static const QHash<QString, QString> swatches{
        {QStringLiteral("cyan"), QStringLiteral("#00BCD4")},   {QStringLiteral("lime"), QStringLiteral("#CDDC39")},
        {QStringLiteral("blue"), QStringLiteral("#2196F3")},   {QStringLiteral("pink"), QStringLiteral("#E91E63")},
        {QStringLiteral("amber"), QStringLiteral("#FFC107")},  {QStringLiteral("green"), QStringLiteral("#4CAF50")},
        {QStringLiteral("orange"), QStringLiteral("#FF9800")}, {QStringLiteral("teal"), QStringLiteral("#009688")},
        {QStringLiteral("indigo"), QStringLiteral("#3F51B5")}, {QStringLiteral("purple"), QStringLiteral("#9C27B0")},
        {QStringLiteral("blueGrey"), QStringLiteral("#607D8B")},
    };
    // A name outside the table gets this shade, so a tile with an unlisted colour name still has a
    // colour to draw.
    return swatches.value(name, QStringLiteral("#64748B"));
}

QVariantList toVariants(const QList<NavItem> &items)
{
    QVariantList out;
    out.reserve(items.size());
    for (const NavItem &item : items)
        out.append(item.toVariant());
    return out;
}

} // namespace

QString navGroupTitleKey(NavGroup group)
{
    // There is no default label, so a compiler that checks enum switches can point out a group
    // added later without a title.
    switch (group) {
    case NavGroup::counter:
        return QStringLiteral("nav.groupCounter");
    case NavGroup::catalogue:
        return QStringLiteral("nav.groupCatalogue");
    case NavGroup::buying:
        return QStringLiteral("nav.groupBuying");
    case NavGroup::insights:
        return QStringLiteral("nav.groupInsights");
    case NavGroup::account:
        break;
    }
    return {};
}

QString NavItem::matchPath() const
{
    if (!explicitMatchPath.isEmpty())
        return explicitMatchPath;
    // In "/sales?date=today" the "?" is at index 6, and the first six characters give "/sales". A
    // path without a query is returned whole.
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    return query < 0 ? path : path.left(query);
}

bool NavItem::isActiveAt(const QString &location) const
{
    // A plain text prefix: "/sales/12" keeps the "/sales" row active. A new page's path should
    // therefore not begin with another row's match path unless both rows are meant to light up.
    return location.startsWith(matchPath());
}

QVariantMap NavItem::toVariant() const
{
    // The match path is resolved here, so QML can hand it straight to NavTable::isActive. An empty
    // colour stays empty instead of taking the fallback shade.
    return {{QStringLiteral("labelKey"), labelKey},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("path"), path},
            {QStringLiteral("matchPath"), matchPath()},
            {QStringLiteral("colour"), colour.isEmpty() ? QString() : swatchHex(colour)}};
}

const QList<NavItem> &navItems()
{
    using G = NavGroup;
    // Rows appear within their section in this order, since navSections gathers them without
    // sorting. The profile row carries the fallback flag and the settings row does not; both
    // depend on the same access check with opposite results, so one of them shows for any set of
    // roles.
    static const QList<NavItem> items{
        row("nav.home", 57589, "/home", G::counter),
        row("nav.pos", 57692, "/pos", G::counter),
        row("nav.sales", 58323, "/sales?date=today", G::counter, "/sales"),
        row("nav.customers", 57764, "/customers", G::counter),
        row("nav.promotions", 58489, "/promotions", G::counter),
        row("nav.products", 57641, "/products", G::catalogue),
        row("nav.inventory", 58342, "/inventory", G::catalogue),
        row("nav.market-prices", 58021, "/market-prices", G::catalogue),
        row("nav.custom-barcodes", 58675, "/custom-barcodes", G::catalogue),
        row("nav.purchases", 57748, "/purchases", G::buying),
        row("nav.suppliers", 58000, "/suppliers", G::buying),
        row("nav.expenses", 57548, "/expenses", G::buying),
        row("nav.reports", 57448, "/reports", G::insights),
        row("nav.activity", 57478, "/activity", G::insights),
        row("nav.profile", 57759, "/profile", G::account, "", true),
        row("nav.settings", 57684, "/settings", G::account),
    };
    return items;
}

const QList<NavItem> &bottomBarItems()
{
    // The inventory row has a different icon number here (57441) than in the main table (58342),
    // so the rows of the two tables are not interchangeable.
    static const QList<NavItem> items{
        bare("nav.home", 57589, "/home"),
        bare("nav.pos", 57692, "/pos"),
        bare("nav.inventory", 57441, "/inventory"),
        bare("nav.products", 57641, "/products"),
    };
    return items;
}

const QList<NavItem> &moreItems()
{
    // The sales tile opens "/sales" without a query, while the main table's row opens it with
    // "date=today".
    static const QList<NavItem> items{
        tile("nav.sales", 58323, "/sales", "cyan"),
        tile("nav.market-prices", 58021, "/market-prices", "lime"),
        tile("nav.custom-barcodes", 58675, "/custom-barcodes", "blue"),
        tile("nav.promotions", 58489, "/promotions", "pink"),
        tile("nav.reports", 57448, "/reports", "amber"),
        tile("nav.expenses", 57548, "/expenses", "green"),
        tile("nav.purchases", 57748, "/purchases", "orange"),
        tile("nav.suppliers", 58000, "/suppliers", "teal"),
        tile("nav.customers", 57764, "/customers", "indigo"),
        tile("nav.activity", 57478, "/activity", "purple"),
        tile("nav.profile", 57759, "/profile", "pink", true),
        // The profile tile's counterpart, as in the main table: exactly one of the two shows, so
        // owners and admins reach the settings from the bottom bar too.
        tile("nav.settings", 57684, "/settings", "blueGrey"),
    };
    return items;
}

bool isNavItemVisible(const NavItem &item, const QStringList &roles)
{
    const QStringList effective = effectiveRoles(roles);
    // The flag turns the check round and ignores the row's own path: roles that may open the
    // settings lose this row, and others gain it.
    if (item.settingsFallback)
        return !canAccessRoute(kSettings, effective);
    // Access is judged on the match path, so a query plays no part, and an explicit match path
    // decides both visibility and highlighting.
    return canAccessRoute(item.matchPath(), effective);
}

QList<NavItem> visibleItemsOf(const QList<NavItem> &items, const QStringList &roles)
{
    QList<NavItem> out;
    for (const NavItem &item : items) {
        if (isNavItemVisible(item, roles))
            out.append(item);
    }
    return out;
}

QList<NavItem> visibleNavItems(const QStringList &roles)
{
    return visibleItemsOf(navItems(), roles);
}

NavSections navSections(const QList<NavItem> &items)
{
    NavSections out;
    // One pass per group fixes the order of the sections whatever the order of the input. A row
    // without a group equals none of these values and ends up in neither list.
    for (NavGroup group : {NavGroup::counter, NavGroup::catalogue, NavGroup::buying, NavGroup::insights}) {
        QList<NavItem> rows;
        for (const NavItem &item : items) {
            if (item.group == group)
                rows.append(item);
        }
        // A group whose rows are all hidden from the user adds no section, so no title stands
        // above an empty list.
        if (!rows.isEmpty())
            out.sections.append({group, rows});
    }
    for (const NavItem &item : items) {
        if (item.group == NavGroup::account)
            out.account.append(item);
    }
    return out;
}

QVariantList NavTable::sections(const QStringList &roles) const
{
    QVariantList out;
    // Account rows are kept out of the sections, so the title key is not empty here.
    for (const auto &[group, rows] : navSections(visibleNavItems(roles)).sections)
        out.append(QVariantMap{{QStringLiteral("titleKey"), navGroupTitleKey(group)},
                               {QStringLiteral("items"), toVariants(rows)}});
    return out;
}

QVariantList NavTable::accountItems(const QStringList &roles) const
{
    return toVariants(navSections(visibleNavItems(roles)).account);
}

QVariantList NavTable::bottomBar(const QStringList &roles) const
{
    // These rows have no group, so they go straight from the filter to variants, past navSections.
    return toVariants(visibleItemsOf(bottomBarItems(), roles));
}

QVariantList NavTable::more(const QStringList &roles) const
{
    return toVariants(visibleItemsOf(moreItems(), roles));
}

bool NavTable::isActive(const QString &matchPath, const QString &location) const
{
    // Every string starts with the empty string, so without the first test a row lacking a match
    // path would be active everywhere.
    return !matchPath.isEmpty() && location.startsWith(matchPath);
}

} // namespace tillora
