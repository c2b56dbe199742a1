/*
 * Drives the app's router over sessions kept in memory and checks where each location ends up. A
 * typical test builds a Session, waits until its stored state is read, signs in with some roles,
 * makes an AppRouter over it and compares location, page and error after go(). The redirect table
 * calls redirectFor() on plain values instead, and the last tests load QML views and look up items
 * by name. The router is given a raw pointer to the session's provider, so the Session is declared
 * first and outlives it. The shared router, motion settings, journey and scroll memory are
 * process-wide, so init() and cleanup() reset them.
 */
#include "app/router/app_router.h"
#include "await_task.h"
#include "core/network/api_cache_manager.h"
#include "core/network/http_client.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/scroll_memory.h"
#include "core/router/transitions.h"
#include "core/services/translations.h"
#include "core/theme/app_motion.h"
#include "fixtures.h"
#include "platform/motion_settings.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"
#include "start_frame.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QFile>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {

// Uses the URL-safe alphabet and drops the trailing equals signs, as the parts of a JSON Web Token
// require. The output is plain ASCII, so fromLatin1() loses nothing.
QString base64url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// An unsigned token that expires at `exp` (seconds since the epoch).
QString tokenUntil(qint64 exp)
{
    const QJsonObject claims{{QStringLiteral("sub"), QStringLiteral("u1")}, {QStringLiteral("exp"), exp}};
    // Header, claims and signature are joined by dots. The third part is the same for each token,
    // since nothing here computes a signature; the tests depend on the expiry in the claims alone.
    return base64url("{\"alg\":\"HS256\",\"typ\":\"JWT\"}") + QLatin1Char('.') +
           base64url(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + QStringLiteral(".c2ln");
}

// Keeps the order of the names, because signIn() takes the first role as the user's main one.
QList<Role> rolesFrom(const QStringList &names)
{
    QList<Role> roles;
    for (const QString &name : names)
        roles.append(parseRole(name));
    return roles;
}

// The session the router reads, with everything it is given.
struct Session {
    // Member order matters: the provider is built from the clock, stores and client, so they are
    // declared before it and destroyed after it. It goes on reading this clock, which is how a
    // test lets a token expire.
    ManualClock clock;
    MemorySecureStore secrets;
    Preferences prefs;
    // The router never makes the session talk to the back-end.
    HttpClient http{QUrl(QStringLiteral("https://shop.example/api"))};
    // Held by pointer so that restart() can put a new provider over the same stores. The old one
    // is destroyed then, so a router must be made after restart(), not before.
    std::unique_ptr<AuthProvider> auth = std::make_unique<AuthProvider>(secrets, prefs, clock, http);

    // Valid for one hour (3600 s) from the manual clock's present time. Real time does not count:
    // the token expires when a test advances the clock past that hour.
    QString validToken() const { return tokenUntil(clock.now().toSecsSinceEpoch() + 3600); }

    // The stored session is read while the event loop runs, so this turns the loop until the
    // provider says it has loaded, or gives up after 5000 ms.
    bool loaded()
    {
        return QTest::qWaitFor([this] { return auth->isLoaded(); }, 5000);
    }

    // Goes through setAuth(), so the token and user also land in the stores, where restart() finds
    // them again. The tests let the stored session load before they call this.
    void signIn(const QStringList &roles)
    {
        UserInfo user;
        user.id = QStringLiteral("u1");
        user.name = QStringLiteral("Rina");
        user.organizationId = QStringLiteral("org-1");
        user.roles = rolesFrom(roles);
        // The list needs at least one role, since first() may not be called on an empty QList.
        user.role = user.roles.first();
        // Tests compare the router's location on the line after signIn(), so setAuth() has to be
        // finished when this returns.
        awaitTask(auth->setAuth(validToken(), user, {}));
    }

    // Signs in with `roles` once the stored session has been read; false when it was not in time.
    [[nodiscard]] bool signedInAs(const QStringList &roles)
    {
        // Answers false instead of using QVERIFY, which returns without a value and so cannot
        // stand in a function that answers bool. The caller wraps the answer in QVERIFY, and
        // [[nodiscard]] keeps it from being forgotten.
        if (!loaded())
            return false;
        signIn(roles);
        return true;
    }

    // The same stores read again, as at the next start of the app.
    void restart() { auth = std::make_unique<AuthProvider>(secrets, prefs, clock, http); }
};

// The root view over `router`, which it shares as the app's (cleanup() takes it back); null when
// the view does not load, with the errors in *errors.
std::unique_ptr<QQuickView> rootViewOver(AppRouter &router, QStringList *errors)
{
    // Shared before the QML is loaded, because the root view reads the shared router while it is
    // built. Callers declare the view after the router, so the view is destroyed first.
    AppRouter::setShared(&router);
    return loadModuleView(QStringLiteral("app/TilloraApp.qml"), errors);
}

// "name=value" of each parameter, by name; null as "null", lists joined by "|".
QString describe(const QVariantMap &parameters)
{
    QStringList parts;
    // QVariantMap iterates in key order, so the text does not depend on the order in which a route
    // fills in its parameters; the expected texts list the names alphabetically.
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        const QVariant &value = it.value();
        // Null is tested first to keep it apart from empty text: in the product sales row a null
        // value prints as "to=null" and an empty one as "period=". A list of a and b prints as
        // "a|b".
        QString text = value.isNull()                             ? QStringLiteral("null")
                       : value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char('|'))
                                                                  : value.toString();
        parts.append(it.key() + QLatin1Char('=') + text);
    }
    return parts.join(QLatin1Char(';'));
}

// Reduces the routes to their patterns in tree order, so that one comparison checks both which
// routes exist and how they are ordered.
QStringList patterns(const RouteList &routes)
{
    QStringList list;
    for (const AppRoute &route : routes)
        list.append(route.pattern);
    return list;
}

} // namespace

// Qt Test runs the private slots as tests. A slot with a twin ending in _data runs once for each
// row of that table, with init() before and cleanup() after each row, so rows do not share a
// session or a router.
class TestAppRouter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The root view test compares visible texts such as "Welcome to Tillora", so the language
        // is fixed here and not taken from the machine.
        m_translator.loadLanguage(QStringLiteral("en"), Translations::kDefaultDirectory);
        // The application keeps just a pointer to the translator, which is why it is a member of
        // the test object and not a local of this function.
        QCoreApplication::installTranslator(&m_translator);
    }

    void init()
    {
        // Both are static state that outlives a router. Without the reset, a test that checks the
        // kind of move or the restored scroll position could depend on the pages visited by the
        // test before it.
        Journey::reset();
        ScrollMemory::forgetAll();
    }
    void cleanup()
    {
        // Runs after a failed test too. Tests attach MotionSettings that are locals of the test
        // function and are gone by now, so the pointer is dropped before another test can use it;
        // the shared router is taken back for the same reason.
        AppMotion::instance().attach(nullptr);
        AppRouter::setShared(nullptr);
    }

    // Compares the whole tree with literal lists, so a route that is added, removed or moved has
    // to be changed here as well.
    void theTreeHoldsEveryRouteInOrder()
    {
        const RouteTree &tree = appRouteTree();
        QCOMPARE(tree.splash.pattern, QStringLiteral("/splash"));
        QCOMPARE(patterns(tree.publicRoutes), (QStringList{"/onboarding", "/login", "/register", "/forgot-password"}));
        // Fixed paths stand before the parameter patterns they would also fit. "/purchases/new"
        // comes before "/purchases/:id", so a search from the top finds the form and not a
        // purchase whose id is "new".
        QCOMPARE(patterns(tree.shellRoutes), (QStringList{"/home",
                                                          "/pos",
                                                          "/products",
                                                          "/products/new",
                                                          "/products/:id/edit",
                                                          "/market-prices",
                                                          "/promotions",
                                                          "/custom-barcodes",
                                                          "/inventory",
                                                          "/sales",
                                                          "/sales/:id",
                                                          "/reports",
                                                          "/reports/product-sales",
                                                          "/expenses",
                                                          "/purchases",
                                                          "/purchases/new",
                                                          "/purchases/:id",
                                                          "/purchases/:id/pay",
                                                          "/suppliers",
                                                          "/suppliers/:id",
                                                          "/customers",
                                                          "/customers/:id",
                                                          "/activity",
                                                          "/profile",
                                                          "/support",
                                                          "/support/:id",
                                                          "/settings/stores",
                                                          "/settings/users",
                                                          "/settings/printers",
                                                          "/settings/section/:id",
                                                          "/settings"}));
    }

    // The rows go through the session's states: still loading, signed out, then signed in by role.
    // The target is the answer of a single redirectFor() call, so a row describes one step and not
    // a chain of redirects.
    void redirect_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<QStringList>("roles");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target"); // "-" to stay
        const QStringList none;
        const QStringList owner{"OWNER"}, cashier{"CASHIER"}, stock{"STOCK_MANAGER"}, superAdmin{"SUPER_ADMIN"};
        // While the session loads, the splash is the one path here that stays. A public page and
        // even an authenticated session's "/home" lead to it, because the roles cannot be relied
        // on before loading ends.
        QTest::newRow("loading, platform start") << false << false << none << "/"
                                                 << "/splash";
        QTest::newRow("loading, on the splash") << false << false << none << "/splash"
                                                << "-";
        QTest::newRow("loading, a public page") << false << false << none << "/login"
                                                << "/splash";
        QTest::newRow("loading, signed in") << false << true << owner << "/home"
                                            << "/splash";
        // The signed-out rows still carry the CASHIER role to show that roles count for nothing
        // without authentication: "/pos", which a signed-in cashier may open, leads to onboarding
        // here.
        QTest::newRow("signed out, shell page") << true << false << cashier << "/pos"
                                                << "/onboarding";
        // "/posx" only begins like "/pos". Signed out, an unknown path is treated like a shell
        // page and leads to onboarding, so no error page is shown before sign-in.
        QTest::newRow("signed out, unknown") << true << false << cashier << "/posx"
                                             << "/onboarding";
        QTest::newRow("signed out, splash") << true << false << cashier << "/splash"
                                            << "/onboarding";
        QTest::newRow("signed out, onboarding") << true << false << cashier << "/onboarding"
                                                << "-";
        QTest::newRow("signed out, login") << true << false << cashier << "/login"
                                           << "-";
        QTest::newRow("signed out, register") << true << false << cashier << "/register"
                                              << "-";
        QTest::newRow("signed out, forgot") << true << false << cashier << "/forgot-password"
                                            << "-";
        // Signed-in users leave the splash and the public pages for the landing page of their
        // role: "/home" for owners and admins, "/pos" for cashiers, "/products" for stock managers
        // and "/profile" for super admins.
        QTest::newRow("owner on the splash") << true << true << owner << "/splash"
                                             << "/home";
        QTest::newRow("admin on login") << true << true << QStringList{"ADMIN"} << "/login"
                                        << "/home";
        QTest::newRow("cashier on onboarding") << true << true << cashier << "/onboarding"
                                               << "/pos";
        QTest::newRow("stock manager on the splash") << true << true << stock << "/splash"
                                                     << "/products";
        QTest::newRow("super admin on the splash") << true << true << superAdmin << "/splash"
                                                   << "/profile";
        // A page the role may not open leads to one it may: "/pos" for the cashier, "/products"
        // for the stock manager.
        QTest::newRow("cashier on reports") << true << true << cashier << "/reports"
                                            << "/pos";
        QTest::newRow("stock manager on pos") << true << true << stock << "/pos"
                                              << "/products";
        // Landing and refusal are separate rules. An owner lands on "/home" after the splash, but
        // is sent to "/pos" from a page that is refused.
        QTest::newRow("owner on profile") << true << true << owner << "/profile"
                                          << "/pos";
        QTest::newRow("cashier on a supplier") << true << true << cashier << "/suppliers/s1"
                                               << "/pos";
        // Cashiers are refused the suppliers but not the purchases, so the form for a new purchase
        // stays open to them.
        QTest::newRow("cashier on a new purchase") << true << true << cashier << "/purchases/new"
                                                   << "-";
        // Signed in, an unknown path is left alone so that the router can show its not-found page
        // there. A redirect would hide the wrong address from the user.
        QTest::newRow("owner, unknown page") << true << true << owner << "/posx"
                                             << "-";
        // A super admin has no accessible page to be sent to. Staying put ends the redirects;
        // sending the user from "/home" to "/profile" and judging that page again would lead
        // nowhere. The router shows an error page instead.
        QTest::newRow("super admin on profile stays") << true << true << superAdmin << "/profile"
                                                      << "-";
        QTest::newRow("super admin on home stays") << true << true << superAdmin << "/home"
                                                   << "-";
    }

    void redirect()
    {
        QFETCH(bool, loaded);
        QFETCH(bool, authenticated);
        QFETCH(QStringList, roles);
        QFETCH(QString, path);
        QFETCH(QString, target);
        // The rule takes a snapshot of plain values, so these rows need no provider, clock or
        // event loop, and can describe states that are hard to catch in a live session, such as
        // authenticated but not yet loaded.
        const SessionSnapshot session{loaded, authenticated, roles};
        const std::optional<QString> next = redirectFor(path, session);
        // An empty optional means that the path may stay, which becomes the "-" of the table.
        QCOMPARE(next.value_or(QStringLiteral("-")), target);
        // A redirect to the very same path would repeat without end. An empty optional is unequal
        // to any string, so the rows that stay pass this check too.
        QVERIFY(next != path);
    }

    // Each row is opened in a live router. The parameters are written the way describe() prints
    // them, and an empty text means that the screen is given none.
    void everyLocationRoutes_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("parameters");
        QTest::newRow("onboarding") << false << "/onboarding"
                                    << "OnboardingScreen"
                                    << "";
        QTest::newRow("login") << false << "/login"
                               << "LoginScreen"
                               << "";
        QTest::newRow("register") << false << "/register"
                                  << "RegisterScreen"
                                  << "";
        QTest::newRow("forgot") << false << "/forgot-password"
                                << "ForgotPasswordScreen"
                                << "";
        QTest::newRow("home") << true << "/home"
                              << "HomeScreen"
                              << "";
        // A parameter that the screen knows but the address lacks is handed over as null; it is
        // not left out of the map.
        QTest::newRow("pos") << true << "/pos"
                             << "PosScreen"
                             << "addBarcode=null";
        QTest::newRow("pos with barcode") << true << "/pos?addBarcode=4006381333931"
                                          << "PosScreen"
                                          << "addBarcode=4006381333931";
        // This screen has a default: without a query the status is "all", not null.
        QTest::newRow("products") << true << "/products"
                                  << "ProductsScreen"
                                  << "status=all";
        QTest::newRow("products low") << true << "/products?status=low"
                                      << "ProductsScreen"
                                      << "status=low";
        // The value is percent-decoded, so "%2Fpos" reaches the screen as "/pos". The clone
        // parameter is missing from the address and arrives as null.
        QTest::newRow("new product") << true << "/products/new?barcode=1&returnTo=%2Fpos"
                                     << "ProductNewScreen"
                                     << "barcode=1;clone=null;returnTo=/pos";
        // Path parameters are decoded like query values: the segment "p%201" gives the id "p 1".
        QTest::newRow("product editor") << true << "/products/p%201/edit"
                                        << "ProductEditScreen"
                                        << "productId=p 1";
        QTest::newRow("market prices") << true << "/market-prices"
                                       << "MarketPricesScreen"
                                       << "";
        QTest::newRow("promotions") << true << "/promotions"
                                    << "PromotionsScreen"
                                    << "";
        QTest::newRow("custom barcodes") << true << "/custom-barcodes"
                                         << "CustomBarcodesScreen"
                                         << "";
        QTest::newRow("inventory") << true << "/inventory?q=milk"
                                   << "InventoryScreen"
                                   << "filter=null;q=milk";
        QTest::newRow("sales") << true << "/sales?date=today"
                               << "SalesScreen"
                               << "date=today";
        QTest::newRow("sale") << true << "/sales/s1"
                              << "SaleDetailScreen"
                              << "saleId=s1";
        QTest::newRow("reports") << true << "/reports?period=week"
                                 << "ReportsScreen"
                                 << "customFrom=null;customTo=null;dayClose=null;period=week";
        QTest::newRow("reports, day close") << true << "/reports?dayClose=open"
                                            << "ReportsScreen"
                                            << "customFrom=null;customTo=null;dayClose=open;period=null";
        // Missing parameters do not all look alike on this screen: customFrom, customTo and period
        // arrive as empty text, while a missing "to" arrives as null.
        QTest::newRow("product sales") << true << "/reports/product-sales?from=2024-01-01"
                                       << "ReportProductSalesScreen"
                                       << "customFrom=;customTo=;from=2024-01-01;period=;to=null";
        QTest::newRow("expenses, the palette's new expense") << true << "/expenses?action=add-expense"
                                                             << "ExpensesScreen"
                                                             << "action=add-expense";
        QTest::newRow("expenses") << true << "/expenses"
                                  << "ExpensesScreen"
                                  << "action=null";
        QTest::newRow("purchases") << true << "/purchases"
                                   << "PurchasesScreen"
                                   << "";
        // The ids decode to " a ,,b, ,". Split at the commas, trimmed and rid of empty pieces,
        // they leave a and b, printed as "a|b". The supplier "C%2B%2B" decodes to "C++".
        QTest::newRow("new purchase") << true << "/purchases/new?productIds=%20a%20,,b,%20,&supplier=C%2B%2B"
                                      << "PurchaseNewScreen"
                                      << "addBarcode=null;productId=null;productIds=a|b;supplier=C++";
        // An encoded plus has to stay a plus and not become a space, and an encoded ampersand must
        // not start another parameter: "A%2BB%20%26%20C" is the one value "A+B & C".
        QTest::newRow("new purchase, an encoded plus") << true << "/purchases/new?supplier=A%2BB%20%26%20C"
                                                       << "PurchaseNewScreen"
                                                       << "addBarcode=null;productId=null;productIds=null;supplier=A+B & C";
        // Without productIds the list is null, not an empty list, which describe() would print as
        // "productIds=" with nothing after it.
        QTest::newRow("new purchase, no ids") << true << "/purchases/new?productId=p1"
                                              << "PurchaseNewScreen"
                                              << "addBarcode=null;productId=p1;productIds=null;supplier=null";
        QTest::newRow("purchase") << true << "/purchases/7"
                                  << "PurchaseDetailScreen"
                                  << "purchaseId=7";
        QTest::newRow("purchase payment") << true << "/purchases/7/pay"
                                          << "PurchasePaymentScreen"
                                          << "purchaseId=7";
        QTest::newRow("suppliers") << true << "/suppliers?addSupplier=open"
                                   << "SuppliersScreen"
                                   << "addSupplier=open";
        QTest::newRow("suppliers, no action") << true << "/suppliers"
                                              << "SuppliersScreen"
                                              << "addSupplier=null";
        QTest::newRow("supplier") << true << "/suppliers/s1"
                                  << "SupplierDetailScreen"
                                  << "supplierId=s1";
        // The query is accepted in the location but is not handed to the screen, so no parameters
        // are expected.
        QTest::newRow("customers") << true << "/customers?newCustomer=open"
                                   << "CustomersScreen"
                                   << "";
        QTest::newRow("customer") << true << "/customers/c1"
                                  << "CustomerDetailScreen"
                                  << "customerId=c1";
        QTest::newRow("activity") << true << "/activity"
                                  << "ActivityScreen"
                                  << "";
        QTest::newRow("profile") << true << "/profile"
                                 << "ProfileScreen"
                                 << "";
        QTest::newRow("support") << true << "/support"
                                 << "SupportScreen"
                                 << "";
        QTest::newRow("ticket") << true << "/support/t1"
                                << "SupportTicketScreen"
                                << "ticketId=t1";
        QTest::newRow("stores") << true << "/settings/stores"
                                << "SettingsStoresScreen"
                                << "";
        QTest::newRow("users") << true << "/settings/users"
                               << "SettingsUsersScreen"
                               << "";
        QTest::newRow("printers") << true << "/settings/printers"
                                  << "SettingsPrintersScreen"
                                  << "";
        QTest::newRow("settings section") << true << "/settings/section/tax"
                                          << "SettingsSectionScreen"
                                          << "sectionId=tax";
        QTest::newRow("settings") << true << "/settings"
                                  << "SettingsScreen"
                                  << "";
    }

    void everyLocationRoutes()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, location);
        QFETCH(QString, screen);
        QFETCH(QString, parameters);
        Session session;
        QVERIFY(session.loaded());
        if (signedIn)
            session.signIn({QStringLiteral("ADMIN")}); // admins may open every page
        AppRouter router(session.auth.get());
        router.go(location);
        // Compared with the normalised form, because the router need not keep an address in the
        // spelling it was given, for example in its percent-encoding.
        QCOMPARE(router.currentLocation(), normalizeLocation(location));
        QCOMPARE(router.error(), RouteError::none);
        QVERIFY(router.page());
        QCOMPARE(router.page()->screen.name, screen);
        // Pages behind the sign-in sit inside the shell, while public pages take the whole root
        // and change with a fade.
        QCOMPARE(router.page()->kind, signedIn ? PageKind::shell : PageKind::fade);
        QCOMPARE(describe(router.page()->screen.parameters), parameters);
        // For a signed-in user rootPage() describes the shell and shellPage() the screen within
        // it; for a public page rootPage() is the screen itself. Whichever holds the screen must
        // give QML the same properties as viewProperties().
        const QVariantMap page = signedIn ? router.shellPage() : router.rootPage();
        QCOMPARE(page.value(QStringLiteral("properties")).toMap(), router.page()->screen.viewProperties());
        QCOMPARE(router.rootPage().value(QStringLiteral("kind")).toString(),
                 signedIn ? QStringLiteral("shell") : QStringLiteral("fade"));
    }

    // The purchase and supplier pages by role, each on its own view (no placeholder left): a
    // cashier is refused the suppliers and opens the purchases read-only; "/purchases/new" is the
    // form, never a purchase called "new".
    void purchasePagesByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("landsOn");
        // Left empty when the role is refused: the router then lands on another page, and no
        // purchase or supplier view is looked up.
        QTest::addColumn<QString>("source");
        QTest::newRow("cashier, suppliers") << "CASHIER" << "/suppliers" << "/pos" << "";
        QTest::newRow("cashier, a supplier") << "CASHIER" << "/suppliers/s1" << "/pos" << "";
        QTest::newRow("cashier, purchases") << "CASHIER" << "/purchases" << "/purchases" << "PurchasesScreen.qml";
        QTest::newRow("cashier, a purchase") << "CASHIER" << "/purchases/p-7" << "/purchases/p-7" << "PurchaseDetailScreen.qml";
        QTest::newRow("stock manager, new") << "STOCK_MANAGER" << "/purchases/new" << "/purchases/new" << "PurchaseNewScreen.qml";
        QTest::newRow("stock manager, pay") << "STOCK_MANAGER" << "/purchases/p-7/pay" << "/purchases/p-7/pay" << "PurchasePaymentScreen.qml";
        QTest::newRow("stock manager, suppliers") << "STOCK_MANAGER" << "/suppliers" << "/suppliers" << "SuppliersScreen.qml";
        QTest::newRow("stock manager, a supplier") << "STOCK_MANAGER" << "/suppliers/s1" << "/suppliers/s1" << "SupplierDetailScreen.qml";
    }

    void purchasePagesByRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, location);
        QFETCH(QString, landsOn);
        QFETCH(QString, source);
        Session session;
        QVERIFY(session.signedInAs({role}));
        AppRouter router(session.auth.get());
        router.go(location);
        // go() applies the access rules before it returns, so the final location can be compared
        // without running the event loop.
        QCOMPARE(router.currentLocation(), landsOn);
        if (source.isEmpty())
            return;
        QVERIFY(router.page());
        const QString view = router.page()->screen.source;
        QCOMPARE(view, QStringLiteral("features/purchases/screens/") + source);
        // Looks in the resources built into the module, so a route that names a missing view fails
        // here and not when the page is first opened.
        QVERIFY2(QFile::exists(QStringLiteral(":/qt/qml/Tillora/") + view), qPrintable(view));
    }

    // One ticket to another builds a new page with the new id (the page key is the path); the
    // list stays one page however often it is shown. Every role may open both.
    void supportTicketsAreOnePagePerId()
    {
        Session session;
        QVERIFY(session.signedInAs({QStringLiteral("CASHIER")}));
        AppRouter router(session.auth.get());
        router.go(QStringLiteral("/support/x"));
        QCOMPARE(router.page()->screen.name, QStringLiteral("SupportTicketScreen"));
        QCOMPARE(router.shellPage().value("properties").toMap().value("ticketId").toString(), QStringLiteral("x"));
        const QString first = router.shellPage().value("key").toString();
        router.go(QStringLiteral("/support/y"));
        QCOMPARE(router.shellPage().value("properties").toMap().value("ticketId").toString(), QStringLiteral("y"));
        // The view tells pages apart by this key. With an unchanged key it would keep the old
        // ticket's page and just give it new properties, as it does for a query change.
        QVERIFY(router.shellPage().value("key").toString() != first);
        router.go(QStringLiteral("/support"));
        QCOMPARE(router.page()->screen.name, QStringLiteral("SupportScreen"));
        // The list takes no parameters, so no ticketId may be left over from the ticket shown
        // before it.
        QVERIFY(router.shellPage().value("properties").toMap().isEmpty());
    }

    void withoutASessionTheSplashLeadsToOnboarding()
    {
        Session session;
        // loaded() is deliberately not awaited: the router has to start while the stored session
        // is still unread, which is what puts it on the splash.
        AppRouter router(session.auth.get());
        QCOMPARE(router.currentLocation(), QStringLiteral("/splash"));
        QCOMPARE(router.page()->screen.name, QStringLiteral("SplashScreen"));
        // QTRY_COMPARE runs the event loop while it waits. The read finishes there, finds no
        // session, and the router leaves the splash by itself, without a go().
        QTRY_COMPARE(router.currentLocation(), QStringLiteral("/onboarding"));
        QCOMPARE(router.page()->screen.name, QStringLiteral("OnboardingScreen"));
    }

    void aStoredSessionLandsOnTheRolesPage_data()
    {
        QTest::addColumn<QStringList>("roles"); // empty: a token without a stored user
        QTest::addColumn<QString>("landing");
        QTest::newRow("owner") << QStringList{"OWNER"} << "/home";
        QTest::newRow("admin") << QStringList{"ADMIN"} << "/home";
        QTest::newRow("cashier") << QStringList{"CASHIER"} << "/pos";
        QTest::newRow("stock manager") << QStringList{"STOCK_MANAGER"} << "/products";
        // A valid token is enough to count as signed in. With no stored user there is no role to
        // choose a page by, and the landing page is "/pos".
        QTest::newRow("no stored user") << QStringList() << "/pos";
    }

    void aStoredSessionLandsOnTheRolesPage()
    {
        QFETCH(QStringList, roles);
        QFETCH(QString, landing);
        Session session;
        QVERIFY(session.loaded());
        // For the row without roles just the token is written, straight into the secure store. The
        // other rows sign in the usual way, which stores the user along with it.
        if (roles.isEmpty())
            awaitTask(session.secrets.write(AuthProvider::kTokenKey, session.validToken()));
        else
            session.signIn(roles);
        // The new provider has not read the stores yet, so the router starts on the splash even
        // though a signed-in user is stored.
        session.restart();
        AppRouter router(session.auth.get());
        QCOMPARE(router.currentLocation(), QStringLiteral("/splash"));
        QTRY_COMPARE(router.currentLocation(), landing);
        QVERIFY(session.auth->isAuthenticated());
    }

    void signingInAndOutMovesBetweenTheSides()
    {
        Session session;
        QVERIFY(session.loaded());
        AppRouter router(session.auth.get());
        // The session had loaded before the router was made, so the splash is skipped and the
        // first location is already the page for a signed-out user.
        QCOMPARE(router.currentLocation(), QStringLiteral("/onboarding"));
        router.go(QStringLiteral("/login"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/login"));
        // No go() follows: the router listens to the session and leaves the public page for the
        // role's landing page on its own. Logging out further down moves it back in the same way,
        // even from a customer's page deep in the shell.
        session.signIn({QStringLiteral("CASHIER")});
        QCOMPARE(router.currentLocation(), QStringLiteral("/pos"));
        router.go(QStringLiteral("/customers/c1"));
        QCOMPARE(router.page()->screen.name, QStringLiteral("CustomerDetailScreen"));
        awaitTask(session.auth->logout());
        QCOMPARE(router.currentLocation(), QStringLiteral("/onboarding"));
        // The root page has to change from the shell back to a public page, so that nothing of the
        // shell stays on screen after logging out.
        QCOMPARE(router.rootPage().value(QStringLiteral("kind")).toString(), QStringLiteral("fade"));
    }

    void theApplicationStateRefreshesTheRedirect()
    {
        Session session;
        QVERIFY(session.loaded());
        AppStateProvider appState(ApiCacheManager::instance());
        // The router listens to both objects it is given, so the session and the application state
        // are declared first and are still alive when the router is destroyed.
        AppRouter router(session.auth.get(), &appState);
        session.signIn({QStringLiteral("OWNER")});
        QCOMPARE(router.currentLocation(), QStringLiteral("/home"));
        // The token runs out without the session noticing; the next notification of the
        // application state (a store switch, say) finds the user signed out.
        session.clock.advance(2 * 3600 * 1000);
        // The clock is now 7200 s on and the token was good for 3600 s. Advancing the clock
        // notifies nobody, so the router still stands on "/home" until this call makes it apply
        // the redirect rule again.
        appState.bumpStoreGeneration();
        QCOMPARE(router.currentLocation(), QStringLiteral("/onboarding"));
    }

    void anUnknownLocationShowsTheErrorPage()
    {
        Session session;
        QVERIFY(session.signedInAs({QStringLiteral("STOCK_MANAGER")}));
        AppRouter router(session.auth.get());
        router.go(QStringLiteral("/posx?x=1"));
        // The wrong address is kept with its query and not replaced, so the location still says
        // what was asked for while the error page shows.
        QCOMPARE(router.currentLocation(), QStringLiteral("/posx?x=1"));
        QCOMPARE(router.error(), RouteError::notFound);
        // There is no page while an error is shown, so code that reads page() has to allow for
        // null.
        QVERIFY(!router.page());
        QCOMPARE(router.rootPage().value(QStringLiteral("kind")).toString(), QStringLiteral("error"));
        // This error page offers a way back into the app. The flag is true just for a user who has
        // no page to go back to, as the next test shows.
        QCOMPARE(router.rootPage().value(QStringLiteral("properties")).toMap().value(QStringLiteral("signOut")), false);
        // Its button goes to the sale screen, which a stock manager may not open.
        router.go(QStringLiteral("/pos"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/products"));
        QCOMPARE(router.error(), RouteError::none);
    }

    void aUserWithoutAnyPageCanOnlySignOut()
    {
        Session session;
        QVERIFY(session.signedInAs({QStringLiteral("SUPER_ADMIN")}));
        // Reading the stored session anew makes the router start on the splash, as it does when
        // such a user opens the app again.
        session.restart();
        AppRouter router(session.auth.get());
        QTRY_COMPARE(router.currentLocation(), QStringLiteral("/profile"));
        // The splash sends a super admin to "/profile", which that role may not open either. With
        // no other page to turn to, the router stays there and reports the error.
        QCOMPARE(router.error(), RouteError::noAccessiblePage);
        QCOMPARE(router.rootPage().value(QStringLiteral("properties")).toMap().value(QStringLiteral("signOut")), true);
        // Other pages keep the user where they are, on the error page, without a loop.
        router.go(QStringLiteral("/home"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/home"));
        QCOMPARE(router.error(), RouteError::noAccessiblePage);
        // The router's signOut() does not wait for the session to end, so the new location is
        // polled for; tests that await logout() can compare at once.
        router.signOut();
        QTRY_COMPARE(router.currentLocation(), QStringLiteral("/onboarding"));
        QVERIFY(!session.auth->isAuthenticated());
    }

    void returnToNavigationAndTheRules()
    {
        Session session;
        QVERIFY(session.signedInAs({QStringLiteral("ADMIN")}));
        AppRouter router(session.auth.get());
        router.go(QStringLiteral("/reports?period=week"));
        router.goWithReturn(QStringLiteral("/sales/5"));
        // The present location is percent-encoded into returnTo, so that its own question mark and
        // equals sign cannot mix with the new query: "/reports?period=week" becomes
        // "%2Freports%3Fperiod%3Dweek".
        QCOMPARE(router.currentLocation(), QStringLiteral("/sales/5?returnTo=%2Freports%3Fperiod%3Dweek"));
        QCOMPARE(router.page()->move, Move::deeper);
        // The argument is the fallback for a location without returnTo. Here returnTo is present,
        // so it wins and comes back decoded, its query included.
        QCOMPARE(router.backTargetOr(QStringLiteral("/sales")), QStringLiteral("/reports?period=week"));
        router.goBackOr(QStringLiteral("/sales"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/reports?period=week"));
        QCOMPARE(router.page()->move, Move::back);
        // Going back asks for the old scroll position, so the user finds the list where it was
        // left.
        QVERIFY(router.page()->restoreScroll);

        // A return path is a location like any other: the access rules still apply.
        awaitTask(session.auth->logout());
        session.signIn({QStringLiteral("CASHIER")});
        // goBackOr() heads for the returnTo path "/reports", which a cashier may not open. The
        // redirect turns that into "/pos"; the fallback "/sales" is not used, because a return
        // path was given.
        router.go(QStringLiteral("/sales/1?returnTo=%2Freports"));
        router.goBackOr(QStringLiteral("/sales"));
        QCOMPARE(router.currentLocation(), QStringLiteral("/pos"));
        // canAccess() takes a whole location: the query does not keep the rule for "/reports" from
        // applying.
        QVERIFY(!router.canAccess(QStringLiteral("/reports?period=week")));
        QVERIFY(router.canAccess(QStringLiteral("/purchases/new")));
    }

    void aQueryChangeKeepsThePage()
    {
        Session session;
        QVERIFY(session.signedInAs({QStringLiteral("OWNER")}));
        AppRouter router(session.auth.get());
        router.go(QStringLiteral("/products?status=all"));
        const QString key = router.shellPage().value(QStringLiteral("key")).toString();
        router.go(QStringLiteral("/products?status=low"));
        // The query is not part of the key. Going from status=all to status=low therefore changes
        // the page's parameters while the view can keep the page and its state.
        QCOMPARE(router.shellPage().value(QStringLiteral("key")).toString(), key);
        QCOMPARE(router.page()->screen.parameters.value(QStringLiteral("status")), QStringLiteral("low"));
        router.go(QStringLiteral("/products/new"));
        // Another path is another page, even though "/products/new" begins with the path of the
        // list.
        QVERIFY(router.shellPage().value(QStringLiteral("key")).toString() != key);
    }

    void theRootViewFollowsTheRouter()
    {
        MotionSettings motion;
        motion.setReducedMotion(true); // pages change at once
        AppMotion::instance().attach(&motion);
        Session session;
        AppRouter router(session.auth.get());
        QStringList errors;
        auto view = rootViewOver(router, &errors);
        QVERIFY2(view, qPrintable(errors.join(QLatin1Char('\n'))));
        view->resize(400, 800);
        view->show();
        QQuickItem *root = view->rootObject();
        // Looked for before the first wait, while the stored session is still unread and the
        // splash has not been replaced.
        QVERIFY(findItem(root, QStringLiteral("splashScreen")));
        QCOMPARE(findItem(root, QStringLiteral("splashBlock"))->opacity(), 1.0);

        QTRY_VERIFY(findItem(root, QStringLiteral("onboardingTitle")));
        QVERIFY(!findItem(root, QStringLiteral("splashScreen")));
        QCOMPARE(findItem(root, QStringLiteral("onboardingTitle"))->property("text").toString(),
                 QStringLiteral("Welcome to Tillora"));

        session.signIn({QStringLiteral("CASHIER")});
        // The shell has to be there as soon as the sign-in is done. Its screen, and the removal of
        // the old page, may take another turn of the event loop, so they are waited for.
        QVERIFY(findItem(root, QStringLiteral("shellRoute")));
        // The page it replaced goes at the end of this turn of the event loop.
        QTRY_VERIFY(findItem(root, QStringLiteral("posScreen")));
        QTRY_VERIFY(!findItem(root, QStringLiteral("onboardingTitle")));

        // The same page takes a new query in place.
        QQuickItem *pos = findItem(root, QStringLiteral("posScreen"));
        router.go(QStringLiteral("/pos?addBarcode=42"));
        // The same pointer proves that the item was kept; a rebuilt screen would show the new
        // barcode just as well but would lose the state of the sale.
        QCOMPARE(findItem(root, QStringLiteral("posScreen")), pos);
        QCOMPARE(pos->property("addBarcode").toString(), QStringLiteral("42"));

        router.go(QStringLiteral("/nowhere"));
        QQuickItem *button = findItem(root, QStringLiteral("routeErrorButton"));
        QTRY_VERIFY(button);
        QCOMPARE(button->property("text").toString(), QStringLiteral("Back to the sale screen"));
        // Invoking the signal by name emits it, so the button's QML handler runs without a
        // simulated mouse press that would depend on the layout.
        QMetaObject::invokeMethod(button, "clicked");
        QCOMPARE(router.currentLocation(), QStringLiteral("/pos"));
        QTRY_VERIFY(!findItem(root, QStringLiteral("routeErrorScreen")));
    }

    void theSplashTakesOverTheStartFrameInItsLook()
    {
        // The program's window shows the start frame while the app is loaded; then the splash, the
        // first page, is there at once (no fade from an empty window) with its logo where the
        // start frame drew it.
        MotionSettings motion;
        // Motion stays on here, unlike in the test above: with reduced motion a splash that
        // wrongly faded in would be opaque at once and the check below would prove nothing.
        motion.setReducedMotion(false);
        AppMotion::instance().attach(&motion);
        QQuickView startWindow;
        // Both windows get the same size, 640 by 400, because the two logos are compared by their
        // place in the scene.
        startWindow.resize(640, 400);
        showStartFrame(startWindow);
        QVERIFY(startWindow.isVisible());
        QQuickItem *startLogo = findItem(startWindow.rootObject(), QStringLiteral("startLogo"));
        QVERIFY(startLogo);
        QCOMPARE(startLogo->property("status").toInt(), 1); // Image.Ready
        // Scene coordinates include the position and scale of each parent, so the logos can be
        // compared although they sit in different item trees.
        const QRectF drawn = startLogo->mapRectToScene(startLogo->boundingRect());

        Session session;
        AppRouter router(session.auth.get());
        QStringList errors;
        auto view = rootViewOver(router, &errors);
        QVERIFY2(view, qPrintable(errors.join(QLatin1Char('\n'))));
        view->resize(640, 400);
        view->rootObject()->setSize(QSizeF(640, 400)); // before the window's resize event comes
        view->show();
        // Lays out and draws the first frame here, before the session has loaded and the splash
        // has gone.
        view->grabWindow();
        QQuickItem *logo = findItem(view->rootObject(), QStringLiteral("splashLogo"));
        QVERIFY(logo);
        QCOMPARE(logo->mapRectToScene(logo->boundingRect()), drawn);
        // Opacity multiplies down the item tree. The product over the logo and its parents is what
        // the user sees: a single parent at 0.5 would give 0.5 even with the logo itself at 1.
        double shown = 1.0;
        for (QQuickItem *item = logo; item; item = item->parentItem())
            shown *= item->opacity();
        QCOMPARE(shown, 1.0);

        // The busy ring turns while the splash is shown, not while its page leaves (it fades
        // out as it is): turning, it drew two or three more frames in each of the fade's ticks.
        QQuickItem *splash = findItem(view->rootObject(), QStringLiteral("splashScreen"));
        QVERIFY(splash);
        auto *spin = splash->findChild<QObject *>(QStringLiteral("splashSpin"));
        QVERIFY(spin);
        // Checked while the splash is enabled, so that the stop below is known to come from
        // disabling the page and not from a ring that was still all along.
        QVERIFY(spin->property("running").toBool());
        splash->setEnabled(false); // as a leaving page is
        QVERIFY(!spin->property("running").toBool());
    }

    void pagesAnimateAndTheLeavingOneGoes()
    {
        Session session;
        QVERIFY(session.loaded());
        AppRouter router(session.auth.get());
        // Signed in before the view is loaded, so the root shows the shell from the start and
        // shellHost can be found.
        session.signIn({QStringLiteral("OWNER")});
        QStringList errors;
        auto view = rootViewOver(router, &errors);
        QVERIFY2(view, qPrintable(errors.join(QLatin1Char('\n'))));
        view->show();
        QQuickItem *shellHost = findItem(view->rootObject(), QStringLiteral("shellHost"));
        QVERIFY(shellHost);
        router.go(QStringLiteral("/products"));
        // The second go() comes before the first transition has ended, so the host also has to
        // clear away a page that was itself still arriving.
        router.go(QStringLiteral("/products/new"));
        // Both pages show while the new one grows in over the old one.
        QTRY_COMPARE(shellHost->childItems().size(), 1);
        // The host names the page that is to stay, so the test need not rely on the order of the
        // child items.
        auto *arriving = shellHost->property("current").value<QQuickItem *>();
        QVERIFY(arriving);
        router.go(QStringLiteral("/products"));
        // Checked without waiting: the transition has just begun, and the leaving page must still
        // be there beside the arriving one.
        QCOMPARE(shellHost->childItems().size(), 2);
        auto *back = shellHost->property("current").value<QQuickItem *>();
        QVERIFY(back != arriving);
        // A value below 1 shows that the arriving page really animates. Either property will do,
        // so the test does not fix which of them the transition uses.
        QVERIFY(back->scale() < 1.0 || back->opacity() < 1.0);
        QTRY_COMPARE(shellHost->childItems().size(), 1);
        // Once the old page is gone, the new one must have come to rest at full size and opacity;
        // stopping earlier would leave it shrunken or see-through.
        QCOMPARE(back->scale(), 1.0);
        QCOMPARE(back->opacity(), 1.0);
    }

    void aPageThatFailsToBuildShowsTheFallback()
    {
        // The source names a view that does not exist, so building the page fails in a predictable
        // way.
        const QVariantMap page{{QStringLiteral("key"), QStringLiteral("page:/broken")},
                               {QStringLiteral("source"), QStringLiteral("qrc:/qt/qml/Tillora/no/such/Screen.qml")},
                               {QStringLiteral("properties"), QVariantMap()}};
        QStringList errors;
        // The host is loaded alone with the page as an initial property. No router or session is
        // involved, so a failure points at the host itself.
        auto view = loadModuleView(QStringLiteral("core/router/RouteHost.qml"), &errors, {{"page", page}});
        QVERIFY2(view, qPrintable(errors.join(QLatin1Char('\n'))));
        // The failed page must not take the host down or leave it empty: the fallback appears in
        // its place.
        QTRY_VERIFY(findItem(view->rootObject(), QStringLiteral("errorFallback")));
    }

private:
    JsonTranslator m_translator;
};

// Supplies main() with an application object, which the views and the event loop need, and runs
// the slots above. The .moc include that follows is needed because the Q_OBJECT class is declared
// in a .cpp file.
QTEST_MAIN(TestAppRouter)
#include "test_app_router.moc"
