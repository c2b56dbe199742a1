/*
 * Turns a location into the page the root view shows. go() follows redirectFor until it answers
 * nothing, then show() looks the location up in the route tree, builds its page and publishes it
 * as rootPage and, inside the shell, shellPage. refresh() sends the current location the same way
 * when the session or the application state changes, so access is judged again. The start-up must
 * call setShared before QML asks for the singleton, as create() answers null until then.
 */
#include "app_router.h"

#include "app/app_entry.h"
#include "core/layout/breadcrumbs.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/router/route_access.h"
#include "core/router/transitions.h"
#include "core/theme/app_motion.h"
#include "features/activity/activity_routes.h"
#include "features/auth/auth_routes.h"
#include "features/custom-barcodes/custom_barcodes_routes.h"
#include "features/customers/customers_routes.h"
#include "features/expenses/expenses_routes.h"
#include "features/home/home_routes.h"
#include "features/inventory/inventory_routes.h"
#include "features/market-prices/market_prices_routes.h"
#include "features/pos/pos_routes.h"
#include "features/products/products_routes.h"
#include "features/profile/profile_routes.h"
#include "features/promotions/promotions_routes.h"
#include "features/purchases/purchases_routes.h"
#include "features/reports/reports_routes.h"
#include "features/sales/sales_routes.h"
#include "features/settings/settings_routes.h"
#include "features/support/support_routes.h"
#include "platform/error_reporter.h"

#include <QJSEngine>

#include <QCoroTask>

namespace tillora {

namespace {

AppRouter *sharedRouter = nullptr;

const QString kSplash = QStringLiteral("/splash");
const QString kOnboarding = QStringLiteral("/onboarding");

const QString kSplashView = QStringLiteral("app/router/SplashScreen.qml");
const QString kShellView = QStringLiteral("app/router/ShellRoute.qml");
const QString kErrorView = QStringLiteral("app/router/RouteErrorScreen.qml");

// The setters compare these maps whole to decide whether to signal, so a value whose change the
// view must notice has to be in here.
QVariantMap pageMap(const QString &key, const QString &kind, const QString &source, const QVariantMap &properties,
                    const PageMotion &enter, const PageMotion &exit)
{
    return {{QStringLiteral("key"), key},
            {QStringLiteral("kind"), kind},
            {QStringLiteral("source"), moduleUrl(source)},
            {QStringLiteral("properties"), properties},
            {QStringLiteral("enter"), enter.toVariant()},
            {QStringLiteral("exit"), exit.toVariant()}};
}

// A page that stays as it is while the next one arrives over it, then goes.
PageMotion still()
{
    PageMotion motion;
    // It lasts as long as a page fade, so the old page stays underneath until the new one has
    // covered it.
    motion.durationMs = AppMotion::isOff() ? 0 : kFadePageMs;
    return motion;
}

QString pageKey(const QString &path)
{
    // The prefix keeps these keys apart from the fixed "shell" and "error". The path comes without
    // its query, so a change of query alone keeps the key.
    return QStringLiteral("page:") + path;
}

} // namespace

const RouteTree &appRouteTree()
{
    // Built on the first call and kept for the whole process, which lets a Match hold a plain
    // pointer to a route.
    static const RouteTree tree = [] {
        RouteTree t;
        t.splash = {kSplash, fadePage([](const RouteState &) {
                        ScreenSpec spec;
                        spec.name = QStringLiteral("SplashScreen");
                        spec.source = kSplashView;
                        return spec;
                    })};
        t.publicRoutes = authRoutes();
        for (const RouteList &list : {homeRoutes(), posRoutes(), productsRoutes(), marketPricesRoutes(),
                                      promotionsRoutes(), customBarcodesRoutes(), inventoryRoutes(), salesRoutes(),
                                      reportsRoutes(), expensesRoutes(), purchasesRoutes(), customersRoutes(),
                                      activityRoutes(), profileRoutes(), supportRoutes(), settingsRoutes()})
            t.shellRoutes.append(list);
        // The top bar's crumbs tell ids from words by the same table.
        QStringList patterns;
        for (const AppRoute &route : t.shellRoutes)
            patterns.append(route.pattern);
        Breadcrumbs::setRoutePatterns(patterns);
        return t;
    }();
    return tree;
}

bool isPublicLocation(const QString &path)
{
    static const QStringList publicPaths{QStringLiteral("/login"), QStringLiteral("/register"),
                                         QStringLiteral("/forgot-password"), kOnboarding, kSplash};
    // The comparison is exact: "/login" is public, "/login?x=1" is not, so callers pass the path
    // alone.
    return publicPaths.contains(path);
}

std::optional<QString> redirectFor(const QString &path, const SessionSnapshot &session)
{
    // The order matters: until the session is loaded its other fields are only defaults and must
    // not decide anything.
    if (!session.loaded)
        return path == kSplash ? std::nullopt : std::optional<QString>(kSplash);
    if (!session.authenticated)
        return isPublicLocation(path) && path != kSplash ? std::nullopt : std::optional<QString>(kOnboarding);
    if (isPublicLocation(path))
        return landingPathForRole(session.roles);
    if (canAccessRoute(path, session.roles))
        return std::nullopt;
    const QString fallback = fallbackPathForRole(session.roles);
    // Answering the path itself would make go() loop, and a refused fallback is no better than the
    // page asked for. In both cases the path stays, and go() finds the refusal by its own check.
    if (fallback == path || !canAccessRoute(fallback, session.roles))
        return std::nullopt;
    return fallback;
}

AppRouter::AppRouter(AuthProvider *session, AppStateProvider *appState, QObject *parent)
    : Navigator(parent), m_session(session)
{
    // Connected before the first go(), so no later change of the session is missed.
    if (session)
        connect(session, &AuthProvider::changed, this, &AppRouter::refresh);
    if (appState)
        connect(appState, &AppStateProvider::changed, this, &AppRouter::refresh);
    // The platform's first location; the redirect takes it on from there.
    go(QStringLiteral("/"));
}

AppRouter::~AppRouter()
{
    if (sharedRouter == this)
        sharedRouter = nullptr; // the shared Navigator clears itself
}

AppRouter *AppRouter::shared()
{
    return sharedRouter;
}

void AppRouter::setShared(AppRouter *router)
{
    // Both pointers must name the same router: QML uses this one, core and the features use the
    // Navigator's.
    sharedRouter = router;
    Navigator::setShared(router);
}

AppRouter *AppRouter::create(QQmlEngine *, QJSEngine *)
{
    // The start-up owns the router; without this the QML engine could delete it along with itself.
    if (sharedRouter)
        QJSEngine::setObjectOwnership(sharedRouter, QJSEngine::CppOwnership);
    return sharedRouter;
}

AuthProvider *AppRouter::sessionProvider() const
{
    return m_session;
}

SessionSnapshot AppRouter::session() const
{
    SessionSnapshot snapshot;
    // Without a provider the defaults stand: the session counts as not loaded, so go() ends on
    // "/splash" whatever the location.
    if (!m_session)
        return snapshot;
    snapshot.loaded = m_session->isLoaded();
    snapshot.authenticated = m_session->isAuthenticated();
    snapshot.roles = routeRolesOf(m_session->user());
    return snapshot;
}

void AppRouter::go(const QString &location)
{
    // One snapshot serves all hops, so they are judged by the same session state.
    const SessionSnapshot snapshot = session();
    Location target = Location::parse(location);
    // Signed out and loaded, "/" gives "/onboarding" on the first pass and nothing on the second,
    // so one redirect is followed.
    for (int hops = 0;; ++hops) {
        const std::optional<QString> next = redirectFor(target.path, snapshot);
        if (!next)
            break;
        // Eight redirects are followed; a ninth is reported and ends on the error page instead of
        // looping for ever.
        if (hops == kMaxRedirects) {
            ErrorReporter::report(QStringLiteral("redirect loop at ") + target.path, QStringLiteral("AppRouter.go"));
            show(target, RouteError::notFound);
            return;
        }
        target = Location::parse(*next);
    }
    // redirectFor also answers nothing when the fallback is refused, so staying does not prove
    // access. The roles are asked once more here to tell the two apart.
    const bool refused = snapshot.loaded && snapshot.authenticated && !canAccessRoute(target.path, snapshot.roles);
    show(target, refused ? RouteError::noAccessiblePage : RouteError::none);
}

void AppRouter::refresh()
{
    // The full location goes in, so the query survives. If the resulting page is the same, the
    // setters emit nothing and the view is left alone.
    go(m_location);
}

std::optional<AppRouter::Match> AppRouter::match(const Location &location) const
{
    const RouteTree &tree = appRouteTree();
    auto tryRoute = [&location](const AppRoute &route) -> std::optional<Match> {
        std::optional<QHash<QString, QString>> parameters = matchPattern(route.pattern, location.path);
        if (!parameters)
            return std::nullopt;
        return Match{&route, RouteState{location, route.pattern, std::move(*parameters)}};
    };
    if (auto found = tryRoute(tree.splash))
        return found;
    // The first match wins, so where two patterns fit one path, the order of the lists and of the
    // routes in them decides.
    for (const RouteList *list : {&tree.publicRoutes, &tree.shellRoutes}) {
        for (const AppRoute &route : *list) {
            if (auto found = tryRoute(route))
                return found;
        }
    }
    return std::nullopt;
}

void AppRouter::show(const Location &location, RouteError error)
{
    // An error handed in by go() skips the lookup; a location without a route becomes notFound
    // here.
    std::optional<Match> found;
    if (error == RouteError::none) {
        found = match(location);
        if (!found)
            error = RouteError::notFound;
    }
    // Compared before m_location is overwritten, or it would always come out false.
    const bool locationMoved = location.full != m_location;
    m_location = location.full;
    m_path = location.path;
    m_error = error;

    // Kept before the branches below set m_rootKind, because the exit motion depends on the page
    // being left. A fade page fades out; the shell and the error page stay still under their
    // successor.
    const QString previousRoot = m_rootKind;
    const PageMotion exitOfRoot = previousRoot == QStringLiteral("fade") ? fadeMotion(false) : still();
    if (error != RouteError::none) {
        m_page.reset();
        m_rootKind = QStringLiteral("error");
        // A signed-in user whose roles reach no page of this app can only sign out.
        const SessionSnapshot snapshot = session();
        // With such roles no other page could be offered, so the error view gets the sign-out
        // flag.
        const bool signOut = snapshot.authenticated && hasNoFallbackPage(snapshot.roles);
        setRootPage(pageMap(QStringLiteral("error"), m_rootKind, kErrorView, {{QStringLiteral("signOut"), signOut}},
                            fadeMotion(true), exitOfRoot));
    } else {
        m_page = found->route->page(found->state);
        const PageSpec &page = *m_page;
        // A fade page fills the root view by itself; the other kind goes inside the shell and
        // needs both maps.
        if (page.kind == PageKind::fade) {
            m_rootKind = QStringLiteral("fade");
            setRootPage(pageMap(pageKey(location.path), m_rootKind, page.screen.source, page.screen.viewProperties(),
                                page.enter, exitOfRoot));
        } else {
            QVariantMap shell = pageMap(pageKey(location.path), QStringLiteral("shell"), page.screen.source,
                                        page.screen.viewProperties(), page.enter, shellMotion(page.move, false));
            shell.insert(QStringLiteral("location"), page.location);
            shell.insert(QStringLiteral("restoreScroll"), page.restoreScroll);
            shell.insert(QStringLiteral("move"), moveName(page.move));
            // The shell page first: a shell that appears now shows it at once.
            setShellPage(shell);
            m_rootKind = QStringLiteral("shell");
            // Between shell pages the root map has the same key and no motions, so the shell view
            // stays and only its inner page moves. From the third shell page in a row at the
            // latest, the map equals the stored one and setRootPage emits nothing.
            PageMotion none;
            setRootPage(pageMap(QStringLiteral("shell"), m_rootKind, kShellView, {}, none,
                                previousRoot == QStringLiteral("shell") ? none : exitOfRoot));
        }
    }
    // Emitted last, so whoever listens already finds the new pages in place.
    if (locationMoved)
        emit locationChanged();
}

void AppRouter::setRootPage(QVariantMap page)
{
    if (page == m_rootPage)
        return;
    m_rootPage = std::move(page);
    emit rootPageChanged();
}

void AppRouter::setShellPage(QVariantMap page)
{
    // Showing a fade or error page does not clear the shell page; the last one stays stored until
    // the next shell page replaces it.
    if (page == m_shellPage)
        return;
    m_shellPage = std::move(page);
    emit shellPageChanged();
}

void AppRouter::goWithReturn(const QString &target)
{
    m_returnTo.goWithReturn(target);
}

QString AppRouter::backTargetOr(const QString &fallback) const
{
    return m_returnTo.backTargetOr(fallback);
}

void AppRouter::goBackOr(const QString &fallback)
{
    m_returnTo.goBackOr(fallback);
}

bool AppRouter::canAccess(const QString &path) const
{
    // The query is cut off before the check. The answer rests on the roles alone, not on whether
    // the session is loaded or signed in.
    return canAccessRoute(Location::parse(path).path, session().roles);
}

void AppRouter::signOut()
{
    if (!m_session)
        return;
    // Started from a button: nothing may escape to the event loop.
    [](QPointer<AuthProvider> session) -> QCoro::Task<void> {
        try {
            if (session)
                co_await session->logout();
        } catch (...) {
            // Without this catch, a failed logout would be lost in a task nobody awaits.
            ErrorReporter::report(std::current_exception(), QStringLiteral("AppRouter.signOut"));
        }
    }(m_session);
}

} // namespace tillora
