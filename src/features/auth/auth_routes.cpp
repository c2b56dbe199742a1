#include "auth_routes.h"

#include "core/router/transitions.h"

namespace tillora {

RouteList authRoutes()
{
    return {
        {QStringLiteral("/onboarding"),
         fadePage(placeholderScreen(QStringLiteral("OnboardingScreen"),
                                    QStringLiteral(QT_TR_NOOP("auth.onboardingTitle"))))},
        {QStringLiteral("/login"),
         fadePage(placeholderScreen(QStringLiteral("LoginScreen"), QStringLiteral(QT_TR_NOOP("auth.welcomeBack"))))},
        {QStringLiteral("/register"),
         fadePage(placeholderScreen(QStringLiteral("RegisterScreen"), QStringLiteral(QT_TR_NOOP("auth.joinTitle"))))},
        {QStringLiteral("/forgot-password"),
         fadePage(placeholderScreen(QStringLiteral("ForgotPasswordScreen"),
                                    QStringLiteral(QT_TR_NOOP("auth.forgotTitle"))))},
    };
}

} // namespace tillora
