#include "auth_routes.h"

#include "core/router/transitions.h"

namespace tillora {

namespace {

// A signed-out screen: it takes no inputs and reads nothing from the location.
ScreenBuilder authScreen(QString name)
{
    return [name = std::move(name)](const RouteState &) {
        ScreenSpec spec;
        spec.name = name;
        spec.source = QStringLiteral("features/auth/screens/%1.qml").arg(name);
        return spec;
    };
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
