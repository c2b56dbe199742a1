/*
 * Checks the navigation tables and the functions that narrow them for a user. Roles pick the
 * visible rows of the main table, the bottom bar and the More sheet, and navSections() then sorts
 * visible rows into titled groups and an account list. A separate test asks which rows are lit at
 * a location. Expected lists are written out in order, so moving a row in a table fails here as
 * surely as removing one.
 */
#include "core/layout/nav_items.h"

#include <QTest>

using namespace tillora;

namespace {

// Keeps the order of the rows, so comparing the result also checks their sequence.
QStringList paths(const QList<NavItem> &items)
{
    QStringList out;
    for (const NavItem &item : items)
        out.append(item.path);
    return out;
}

} // namespace

class TestNavigation : public QObject {
    Q_OBJECT

private slots:
    void tablesHaveTheirRows()
    {
        // One more than an owner sees: /settings and /profile are both rows of the table, but a
        // user gets one or the other. The same holds for the More sheet, with 12 rows and 11 tiles
        // for an owner.
        QCOMPARE(navItems().size(), 16);
        QCOMPARE(bottomBarItems().size(), 4);
        QCOMPARE(moreItems().size(), 12);
        // The More sheet's sales row has no date filter; the main table's has.
        QCOMPARE(moreItems().first().path, QStringLiteral("/sales"));
        // Rows are looked up by position here and below, so a row inserted above them shifts these
        // checks.
        QCOMPARE(navItems().at(2).path, QStringLiteral("/sales?date=today"));
        QCOMPARE(bottomBarItems().at(2).icon, 57441);
        QCOMPARE(navItems().at(6).icon, 58342);
    }

    void matchPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("explicitMatch");
        QTest::addColumn<QString>("expected");
        // The explicit path is taken as it is. Without one, the path is cut at the "?", so
        // "/reports?period=week&x=1" gives "/reports".
        QTest::newRow("explicit wins") << "/sales?date=today" << "/sales" << "/sales";
        QTest::newRow("query cut") << "/reports?period=week&x=1" << "" << "/reports";
        QTest::newRow("plain") << "/customers" << "" << "/customers";
    }

    void matchPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, explicitMatch);
        QFETCH(QString, expected);
        NavItem item;
        item.path = path;
        item.explicitMatchPath = explicitMatch;
        QCOMPARE(item.matchPath(), expected);
    }

    void visibility_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QStringList>("main");
        QTest::addColumn<QStringList>("bottom");
        QTest::addColumn<QStringList>("more");
        // The 15 main rows for an owner or admin, which is the whole table except /profile.
        const QStringList everything{"/home",          "/pos",          "/sales?date=today", "/customers",
                                     "/promotions",    "/products",     "/inventory",        "/market-prices",
                                     "/custom-barcodes", "/purchases",  "/suppliers",        "/expenses",
                                     "/reports",       "/activity",     "/settings"};
        const QStringList everyTile{"/sales",    "/market-prices", "/custom-barcodes", "/promotions",
                                    "/reports",  "/expenses",      "/purchases",       "/suppliers",
                                    "/customers", "/activity",     "/settings"};
        const QStringList cashier{"/home", "/pos", "/sales?date=today", "/customers", "/purchases", "/profile"};
        const QStringList cashierTiles{"/sales", "/purchases", "/customers", "/profile"};
        QTest::newRow("owner: settings, no profile")
            << QStringList{"OWNER"} << everything << QStringList{"/home", "/pos", "/inventory", "/products"}
            << everyTile;
        QTest::newRow("admin: settings, no profile")
            << QStringList{"ADMIN"} << everything << QStringList{"/home", "/pos", "/inventory", "/products"}
            << everyTile;
        // The bottom bar shrinks to two entries: /inventory and /products are dropped, and nothing
        // moves up from the More sheet to fill their places.
        QTest::newRow("cashier: profile instead of settings")
            << QStringList{"CASHIER"} << cashier << QStringList{"/home", "/pos"} << cashierTiles;
        // An empty role list is not the same as an unknown role: it gets a cashier's rows, while
        // VISITOR below gets /profile alone.
        QTest::newRow("no roles is a cashier")
            << QStringList{} << cashier << QStringList{"/home", "/pos"} << cashierTiles;
        // Without the right to sell, /pos leaves both the main table and the bottom bar, and
        // /sales leaves the main table and the More sheet.
        QTest::newRow("stock manager")
            << QStringList{"STOCK_MANAGER"}
            << QStringList{"/home",          "/promotions", "/products",  "/inventory", "/market-prices",
                           "/custom-barcodes", "/purchases", "/suppliers", "/profile"}
            << QStringList{"/home", "/inventory", "/products"}
            << QStringList{"/market-prices", "/custom-barcodes", "/promotions", "/purchases", "/suppliers",
                           "/profile"};
        // The bottom bar may come out empty, so code that shows it has to cope with no entries.
        QTest::newRow("unknown role sees only open pages") << QStringList{"VISITOR"} << QStringList{"/profile"}
                                                           << QStringList{} << QStringList{"/profile"};
    }

    void visibility()
    {
        QFETCH(QStringList, roles);
        QFETCH(QStringList, main);
        QFETCH(QStringList, bottom);
        QFETCH(QStringList, more);
        QCOMPARE(paths(visibleNavItems(roles)), main);
        QCOMPARE(paths(visibleItemsOf(bottomBarItems(), roles)), bottom);
        QCOMPARE(paths(visibleItemsOf(moreItems(), roles)), more);
    }

    void sectionsDropEmptyGroups()
    {
        NavSections owner = navSections(visibleNavItems({"OWNER"}));
        // Four titled groups for an owner, with counter first and insights last. /settings is in
        // none of them, as account rows are returned apart from the sections.
        QCOMPARE(owner.sections.size(), 4);
        QCOMPARE(owner.sections.at(0).first, NavGroup::counter);
        QCOMPARE(owner.sections.at(3).first, NavGroup::insights);
        QCOMPARE(paths(owner.account), QStringList{"/settings"});

        // A cashier may open nothing of the catalogue or the insights: those sections go,
        // titles included.
        NavSections cashier = navSections(visibleNavItems({"CASHIER"}));
        QCOMPARE(cashier.sections.size(), 2);
        QCOMPARE(cashier.sections.at(0).first, NavGroup::counter);
        QCOMPARE(cashier.sections.at(1).first, NavGroup::buying);
        QCOMPARE(paths(cashier.sections.at(1).second), QStringList{"/purchases"});
        QCOMPARE(paths(cashier.account), QStringList{"/profile"});

        // Rows without a group belong to neither list.
        NavSections none = navSections(bottomBarItems());
        // Bottom bar rows carry no group. They are left out altogether rather than gathered under
        // an untitled section.
        QVERIFY(none.sections.isEmpty());
        QVERIFY(none.account.isEmpty());

        NavTable table;
        // The same grouping in the form of variant maps, taking the roles directly. Index 1 is
        // again the buying group, now known by its translation key.
        const QVariantList sections = table.sections({"CASHIER"});
        QCOMPARE(sections.size(), 2);
        QCOMPARE(sections.at(1).toMap().value("titleKey").toString(), QStringLiteral("nav.groupBuying"));
    }

    void activeRow_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("active");
        // The row's path has a query, but it is matched by its match path: /sales is enough to
        // light "/sales?date=today".
        QTest::newRow("sales list from the dated row") << "/sales" << QStringList{"/sales?date=today"};
        // A row also stays lit on pages below its own path.
        QTest::newRow("a deeper page") << "/products/new" << QStringList{"/products"};
        QTest::newRow("no row") << "/support" << QStringList{};
    }

    void activeRow()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, active);
        QStringList found;
        // Goes through the whole table without a role filter and collects each match, so a second
        // row lighting up at the same location fails the test too.
        for (const NavItem &item : navItems()) {
            if (item.isActiveAt(location))
                found.append(item.path);
        }
        QCOMPARE(found, active);
    }
};

// No window or focus is involved, so the application is created without a GUI.
QTEST_GUILESS_MAIN(TestNavigation)
#include "test_navigation.moc"
