#include "login_screen_state.h"

#include "core/providers/auth_provider.h"
#include "core/services/follow_language.h"
#include "domain/json_writer.h"
#include "platform/detached_task.h"

#include <QCoreApplication>

namespace tillora {

LoginScreenState::LoginScreenState(QObject *parent) : LoginScreenState(AuthScreenServices::shared(), parent) {}

LoginScreenState::LoginScreenState(AuthScreenServices services, QObject *parent)
    : QObject(parent), m_services(services)
{
    // Shown the first time a sign-in screen is built after a forced sign-out, never again. A key is translated; the
    // server's own text (an organisation deactivation) is no key and comes back as it is.
    if (m_services.session) {
        const QString reason = m_services.session->consumeSessionMessageKey();
        if (!reason.isEmpty())
            m_errorText = ShownText::key(reason);
    }
    // The fields' errors are ours, written in the interface language: the errors shown are written again after a
    // switch (the picker sits on this screen). No new error appears for a field that showed none.
    followLanguage(this, [this] {
        if (!m_emailError.isEmpty())
            m_emailError = emailFieldError(m_email);
        if (!m_passwordError.isEmpty())
            m_passwordError = QCoreApplication::translate("", "validation.required");
        emit changed();
    });
}

void LoginScreenState::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    m_emailEdited = true;
    m_emailError = emailFieldError(m_email);
    emit changed();
}

void LoginScreenState::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit changed();
}

void LoginScreenState::setPasswordVisible(bool visible)
{
    if (visible == m_passwordVisible)
        return;
    m_passwordVisible = visible;
    emit changed();
}

bool LoginScreenState::validate()
{
    m_emailError = emailFieldError(m_email);
    // Not trimmed: a password of spaces is a password.
    m_passwordError = m_password.isEmpty() ? QCoreApplication::translate("", "validation.required") : QString();
    return m_emailError.isEmpty() && m_passwordError.isEmpty();
}

void LoginScreenState::submit()
{
    if (m_busy)
        return;
    if (!validate()) {
        emit changed();
        return;
    }
    beginAuthRequest(m_busy, m_errorText);
    emit changed();
    runDetached(signIn(), QStringLiteral("LoginScreen.signIn"));
}

QCoro::Task<void> LoginScreenState::signIn()
{
    QPointer<QObject> self(this);
    const AuthScreenServices services = m_services;
    // Sent as typed, untrimmed.
    OrderedJson body = OrderedJson::object({{QStringLiteral("email"), m_email}, {QStringLiteral("password"), m_password}});
    AuthAnswerStep signInWith = [services, self](const ApiResponse &response) {
        return completeSignIn(SignInAnswer::from(response.data), services, self);
    };
    QCoro::Task<bool> request = postAndEndRequest(services.http, QStringLiteral("/auth/login"), std::move(body), self,
                                                  std::move(signInWith), m_busy, m_errorText, "auth.loginFailed");
    if (co_await request)
        emit changed();
}

} // namespace tillora
