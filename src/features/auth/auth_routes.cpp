#include "auth_routes.h"

#include "core/router/screen_builders.h"
#include "core/router/transitions.h"

namespace tillora {

namespace {

// A signed-out screen: it takes no inputs and reads nothing from the location.
ScreenBuilder authScreen(const QString &name)
{
    return viewScreen(name, QStringLiteral("features/auth/screens/%1.qml").arg(name));
}

} // namespace

RouteList authRoutes()
{
    return {
        {QStringLiteral("/onboarding"), fadePage(authScreen(QStringLiteral("OnboardingScreen")))},
        {QStringLiteral("/login"), fadePage(authScreen(QStringLiteral("LoginScreen")))},
        {QStringLiteral("/register"), fadePage(authScreen(QStringLiteral("RegisterScreen")))},
        {QStringLiteral("/forgot-password"), fadePage(authScreen(QStringLiteral("ForgotPasswordScreen")))},
    };
}

} // namespace tillora
