/*
 * Pins down which roles may open which paths and where each role is sent. The access table maps
 * path prefixes to role names, and the access check applies it to a path and the roles of a user.
 * The landing and fallback pages are chosen from the same role names. A last test covers how those
 * names are taken from a user, or from no user at all.
 */
#include "core/router/route_access.h"

#include <QTest>

using namespace tillora;

namespace {

// Spelled as in the access table; roles are compared exactly, so "owner" would not count as
// "OWNER".
const QStringList owner{QStringLiteral("OWNER")};
const QStringList admin{QStringLiteral("ADMIN")};
const QStringList cashier{QStringLiteral("CASHIER")};
const QStringList stock{QStringLiteral("STOCK_MANAGER")};
const QStringList superAdmin{QStringLiteral("SUPER_ADMIN")};

} // namespace

class TestRouteAccess : public QObject {
    Q_OBJECT

private slots:
    void theTableHasItsSeventeenRowsInOrder()
    {
        QStringList prefixes;
        // Each row becomes one string of prefix and roles, so a single comparison covers the
        // prefixes, the roles, their order and the number of rows.
        for (const RouteAccessEntry &entry : routeAccessTable())
            prefixes << entry.prefix + QLatin1Char(':') + entry.roles.join(QLatin1Char(','));
        QCOMPARE(prefixes, (QStringList{
                               "/home:OWNER,ADMIN,CASHIER,STOCK_MANAGER",
                               "/pos:OWNER,ADMIN,CASHIER",
                               "/sales:OWNER,ADMIN,CASHIER",
                               "/customers:OWNER,ADMIN,CASHIER",
                               "/products:OWNER,ADMIN,STOCK_MANAGER",
                               "/inventory:OWNER,ADMIN,STOCK_MANAGER",
                               "/custom-barcodes:OWNER,ADMIN,STOCK_MANAGER",
                               "/market-prices:OWNER,ADMIN,STOCK_MANAGER",
                               "/promotions:OWNER,ADMIN,STOCK_MANAGER",
                               "/purchases:OWNER,ADMIN,CASHIER,STOCK_MANAGER",
                               "/suppliers:OWNER,ADMIN,STOCK_MANAGER",
                               "/reports:OWNER,ADMIN",
                               "/expenses:OWNER,ADMIN",
                               "/activity:OWNER,ADMIN",
                               "/settings:OWNER,ADMIN",
                               "/profile:ADMIN,CASHIER,STOCK_MANAGER",
                               "/support:OWNER,ADMIN,CASHIER,STOCK_MANAGER",
                           }));
    }

    void access_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("owner reports") << "/reports" << owner << true;
        QTest::newRow("cashier reports") << "/reports" << cashier << false;
        // A row also covers the pages below its prefix, so the refusal for "/reports" holds here
        // too.
        QTest::newRow("cashier report page") << "/reports/product-sales" << cashier << false;
        QTest::newRow("cashier new purchase") << "/purchases/new" << cashier << true;
        QTest::newRow("cashier supplier page") << "/suppliers/s1" << cashier << false;
        QTest::newRow("stock manager pos") << "/pos" << stock << false;
        QTest::newRow("stock manager products") << "/products/p1/edit" << stock << true;
        // The "/profile" row names the other three roles but not OWNER.
        QTest::newRow("owner profile") << "/profile" << owner << false;
        QTest::newRow("admin profile") << "/profile" << admin << true;
        QTest::newRow("owner settings page") << "/settings/printers" << owner << true;
        QTest::newRow("cashier settings") << "/settings" << cashier << false;
        QTest::newRow("same letters only") << "/posx" << cashier << true;
        // This row shows where a prefix ends: a cashier is refused "/reports", so being let into
        // "/reportsx" means that no row applied. "/posx" alone could not show it, as a cashier may
        // open "/pos" anyway.
        QTest::newRow("same letters, refused prefix") << "/reportsx" << cashier << true;
        // A path without a row is open, even to a user with no roles.
        QTest::newRow("no row") << "/nowhere" << QStringList() << true;
        QTest::newRow("root") << "/" << cashier << true;
        // No row of the table names SUPER_ADMIN, so this role gets no special pass and is refused
        // even on "/home".
        QTest::newRow("super admin home") << "/home" << superAdmin << false;
        QTest::newRow("super admin support") << "/support" << superAdmin << false;
        QTest::newRow("no roles") << "/home" << QStringList() << false;
        // One matching role is enough: ADMIN opens the page although CASHIER does not.
        QTest::newRow("any role of several") << "/reports" << (QStringList{"CASHIER", "ADMIN"}) << true;
        QTest::newRow("roles are exact") << "/reports" << (QStringList{"owner"}) << false;
    }

    void access()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, roles);
        QFETCH(bool, allowed);
        QCOMPARE(canAccessRoute(path, roles), allowed);
    }

    void landingAndFallback_data()
    {
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("landing");
        QTest::addColumn<QString>("fallback");
        QTest::newRow("owner") << owner << "/home"
                               << "/pos";
        QTest::newRow("admin") << admin << "/home"
                               << "/pos";
        QTest::newRow("cashier") << cashier << "/pos"
                                 << "/pos";
        QTest::newRow("stock manager") << stock << "/products"
                                       << "/products";
        // CASHIER decides over STOCK_MANAGER although it comes second in the list, so the choice
        // does not follow the order of the roles.
        QTest::newRow("cashier and stock manager") << (QStringList{"STOCK_MANAGER", "CASHIER"}) << "/pos"
                                                   << "/pos";
        // The "/profile" row does not name SUPER_ADMIN, so canAccessRoute would refuse this page
        // to the role. Of all rows here, only this one expects hasNoFallbackPage to be true.
        QTest::newRow("super admin") << superAdmin << "/profile"
                                     << "/profile";
    }

    void landingAndFallback()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, landing);
        QFETCH(QString, fallback);
        QCOMPARE(landingPathForRole(roles), landing);
        QCOMPARE(fallbackPathForRole(roles), fallback);
        QCOMPARE(hasNoFallbackPage(roles), roles == superAdmin);
    }

    void aMissingUserCountsAsACashier()
    {
        QCOMPARE(routeRolesOf(std::nullopt), cashier);
        UserInfo user;
        // Deliberately not in table order: the names come out in the order the user holds them.
        user.roles = {Role::stockManager, Role::admin};
        QCOMPARE(routeRolesOf(user), (QStringList{"STOCK_MANAGER", "ADMIN"}));
        // A user with an empty role list is treated like a missing user, so the result is CASHIER
        // and not an empty list, which would be refused on "/home".
        user.roles.clear();
        QCOMPARE(routeRolesOf(user), cashier);
    }
};

QTEST_GUILESS_MAIN(TestRouteAccess)
#include "test_route_access.moc"
