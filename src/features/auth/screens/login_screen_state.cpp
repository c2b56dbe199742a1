#include "login_screen_state.h"

#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/utils/detached_task.h"
#include "domain/json_writer.h"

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
            m_errorText = QCoreApplication::translate("", reason.toUtf8().constData());
    }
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
    m_errorText.clear();
    m_busy = true;
    emit changed();
    runDetached(signIn(), QStringLiteral("LoginScreen.signIn"));
}

QCoro::Task<void> LoginScreenState::signIn()
{
    QPointer<QObject> self(this);
    const AuthScreenServices services = m_services;
    QString failure;
    try {
        // Sent as typed, untrimmed.
        OrderedJson body = OrderedJson::object({{QStringLiteral("email"), m_email}, {QStringLiteral("password"), m_password}});
        QCoro::Task<ApiResponse> request = services.http->post(QStringLiteral("/auth/login"), std::move(body));
        const ApiResponse response = co_await request;
        if (!self)
            co_return;
        SignInAnswer answer = SignInAnswer::from(response.data);
        QCoro::Task<void> signedIn = completeSignIn(std::move(answer), services, self);
        co_await signedIn;
    } catch (...) {
        failure = authFailureText(std::current_exception(), "auth.loginFailed");
    }
    if (!self)
        co_return; // late answers and errors of a closed screen are dropped
    m_busy = false;
    if (!failure.isEmpty())
        m_errorText = failure;
    emit changed();
}

} // namespace tillora
