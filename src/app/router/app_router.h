#pragma once

#include "core/router/navigator.h"
#include "core/router/return_to.h"
#include "core/router/route.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace tillora {

class AppStateProvider;
class AuthProvider;

// Every route of the app, in matching order: the splash, the public sign-in pages, and the
// pages inside the app shell (the feature route lists, concatenated).
struct RouteTree {
    AppRoute splash;
    RouteList publicRoutes;
    RouteList shellRoutes;
};

const RouteTree &appRouteTree();

// What the redirect needs of the session.
struct SessionSnapshot {
    bool loaded = false;
    bool authenticated = false;
    QStringList roles{QStringLiteral("CASHIER")};
};

// "/login", "/register", "/forgot-password", "/onboarding" and "/splash".
bool isPublicLocation(const QString &path);

// Where the redirect sends a path (without query), or nothing to stay; the first rule that
// applies decides: the splash until the session is loaded; "/onboarding" for signed-out users
// off the public pages (and on the splash); the landing page for signed-in users on a public
// page; the fallback page for a refused one. It never answers the path it examines: when
// the fallback page is refused too, it stays (the router then shows its error page).
std::optional<QString> redirectFor(const QString &path, const SessionSnapshot &session);

// Why the router shows its error page.
enum class RouteError {
    none,
    notFound,         // no route matches the location
    noAccessiblePage, // signed in, and the roles may open neither the page nor any fallback
};

// The app's one router. It maps locations to pages, keeps signed-out users on the public
// pages, sends signed-in users to the page of their role and refuses pages their roles may
// not open. It re-runs the redirect whenever the session or the application state notifies.
// Navigation replaces the location; nothing is pushed.
//
// The root view shows `rootPage`: a full-screen page, the error page, or the shell, which
// shows `shellPage`. A page is a map of its view ("source", "properties"), its "key" (pages
// of the same path share it: only their properties change), and the motions of its arrival
// ("enter") and of the page it replaces ("exit").
class AppRouter : public Navigator {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString matchedLocation READ matchedLocation NOTIFY locationChanged)
    Q_PROPERTY(QVariantMap rootPage READ rootPage NOTIFY rootPageChanged)
    Q_PROPERTY(QVariantMap shellPage READ shellPage NOTIFY shellPageChanged)

public:
    static constexpr int kMaxRedirects = 8;

    // Starts on "/", as the platform does, which the redirect sends on at once. The session
    // and the application state (either may be null in tests) must outlive the router.
    explicit AppRouter(AuthProvider *session, AppStateProvider *appState = nullptr, QObject *parent = nullptr);
    ~AppRouter() override;

    // The router the start-up made, which QML reaches as the singleton "AppRouter"; setShared
    // hands it to core and the features as the shared Navigator too.
    static AppRouter *shared();
    static void setShared(AppRouter *router);
    static AppRouter *create(QQmlEngine *, QJSEngine *);

    QString currentLocation() const override { return m_location; }
    // The path of the current location, without query.
    QString matchedLocation() const { return m_path; }
    QVariantMap rootPage() const { return m_rootPage; }
    QVariantMap shellPage() const { return m_shellPage; }
    RouteError error() const { return m_error; }
    // The page built for the current location; nothing while the error page shows.
    const std::optional<PageSpec> &page() const { return m_page; }

    // Goes to a location (path and query), through the redirect.
    Q_INVOKABLE void go(const QString &location) override;
    // Re-runs the redirect for the current location.
    Q_INVOKABLE void refresh();

    Q_INVOKABLE void goWithReturn(const QString &target) override;
    Q_INVOKABLE QString backTargetOr(const QString &fallback) const override;
    Q_INVOKABLE void goBackOr(const QString &fallback) override;

    // Whether the signed-in user's roles may open the path.
    Q_INVOKABLE bool canAccess(const QString &path) const;
    // Signs the user out (the error page's way out for a user without any page).
    Q_INVOKABLE void signOut();

    SessionSnapshot session() const;
    QStringList sessionRoles() const override { return session().roles; }
    // The session the router follows (null in tests without one); the shell's views read the
    // user and the stores through it.
    AuthProvider *sessionProvider() const override;

signals:
    void rootPageChanged();
    void shellPageChanged();

private:
    struct Match {
        const AppRoute *route = nullptr;
        RouteState state;
    };
    std::optional<Match> match(const Location &location) const;
    void show(const Location &location, RouteError error);
    void setRootPage(QVariantMap page);
    void setShellPage(QVariantMap page);

    QPointer<AuthProvider> m_session;
    ReturnToNavigation m_returnTo{*this};
    QString m_location;
    QString m_path;
    RouteError m_error = RouteError::none;
    std::optional<PageSpec> m_page;
    QString m_rootKind; // "fade", "shell" or "error"
    QVariantMap m_rootPage;
    QVariantMap m_shellPage;
};

} // namespace tillora
