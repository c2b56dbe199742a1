#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

class QJSEngine;
class QQmlEngine;

namespace tillora {

// The sections of the navigation, in the order they are shown. Account rows never form a
// titled section.
enum class NavGroup { counter, catalogue, buying, insights, account };

// The section title key of a group; empty for account.
QString navGroupTitleKey(NavGroup group);

// One page the navigation offers.
struct NavItem {
    QString labelKey;
    int icon = 0; // a glyph of the icon font
    QString path; // where a tap goes; may carry a query
    QString explicitMatchPath;
    QString colour; // the More sheet's tile colour (a swatch name); empty elsewhere
    bool settingsFallback = false; // shown only to users who may not open "/settings"
    std::optional<NavGroup> group;

    // The explicit match path, else the path up to its first "?".
    QString matchPath() const;
    // The location (path without query) starts with the match path.
    bool isActiveAt(const QString &location) const;
    QVariantMap toVariant() const;
};

const QList<NavItem> &navItems();
const QList<NavItem> &bottomBarItems();
const QList<NavItem> &moreItems();

// Whether the roles (["CASHIER"] when empty) may see the row.
bool isNavItemVisible(const NavItem &item, const QStringList &roles);
// The rows of a list the roles may see, in list order. The bottom bar's rows have no fallback,
// so the same rule serves it.
QList<NavItem> visibleItemsOf(const QList<NavItem> &items, const QStringList &roles);
// The rows of the main table the roles may see, in table order.
QList<NavItem> visibleNavItems(const QStringList &roles);

struct NavSections {
    QList<NavItem> account;
    QList<std::pair<NavGroup, QList<NavItem>>> sections; // non-empty, in group order
};
NavSections navSections(const QList<NavItem> &items);

// The navigation lists as QML reads them, for the roles of the signed-in user.
class NavTable final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit NavTable(QObject *parent = nullptr) : QObject(parent) {}

    // [{ titleKey, items: [row…] }…] for the titled sections.
    Q_INVOKABLE QVariantList sections(const QStringList &roles) const;
    // The account rows (settings or profile).
    Q_INVOKABLE QVariantList accountItems(const QStringList &roles) const;
    Q_INVOKABLE QVariantList bottomBar(const QStringList &roles) const;
    Q_INVOKABLE QVariantList more(const QStringList &roles) const;
    Q_INVOKABLE bool isActive(const QString &matchPath, const QString &location) const;
};

} // namespace tillora
