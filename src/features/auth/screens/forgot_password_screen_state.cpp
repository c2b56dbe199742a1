#include "forgot_password_screen_state.h"

#include "core/network/http_client.h"
#include "core/router/return_to.h"
#include "core/utils/detached_task.h"
#include "core/utils/i18n_params.h"
#include "core/widgets/app_toast.h"
#include "domain/json_writer.h"

#include <QCoreApplication>

namespace tillora {

ForgotPasswordScreenState::ForgotPasswordScreenState(QObject *parent)
    : ForgotPasswordScreenState(AuthScreenServices::shared(), parent)
{
}

ForgotPasswordScreenState::ForgotPasswordScreenState(AuthScreenServices services, QObject *parent)
    : QObject(parent), m_services(services)
{
}

void ForgotPasswordScreenState::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    emit changed();
}

QString ForgotPasswordScreenState::codeDigits(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
        if (digits.size() == kCodeLength)
            break;
    }
    return digits;
}

void ForgotPasswordScreenState::setCode(const QString &code)
{
    const QString digits = codeDigits(code);
    if (digits != code || digits != m_code || !m_errorText.isEmpty()) {
        // A refused character still re-emits, so the field shows the kept digits again.
        m_code = digits;
        m_errorText.clear();
        emit changed();
    }
}

void ForgotPasswordScreenState::setNewPassword(const QString &password)
{
    if (password == m_newPassword)
        return;
    m_newPassword = password;
    emit changed();
}

void ForgotPasswordScreenState::setPasswordVisible(bool visible)
{
    if (visible == m_passwordVisible)
        return;
    m_passwordVisible = visible;
    emit changed();
}

QString ForgotPasswordScreenState::subtitle() const
{
    if (m_step != QStringLiteral("code"))
        return QCoreApplication::translate("", "auth.forgotDesc");
    return trParams(QStringLiteral("auth.forgotCodeDesc"), {{QStringLiteral("email"), m_email.trimmed()}});
}

void ForgotPasswordScreenState::sendCode()
{
    if (m_busy)
        return;
    m_errorText.clear();
    m_busy = true;
    emit changed();
    runDetached(requestCode(), QStringLiteral("ForgotPasswordScreen.sendCode"));
}

QCoro::Task<void> ForgotPasswordScreenState::requestCode()
{
    QPointer<QObject> self(this);
    QString failure;
    try {
        OrderedJson body = OrderedJson::object({{QStringLiteral("email"), m_email.trimmed()}});
        QCoro::Task<ApiResponse> request = m_services.http->post(QStringLiteral("/auth/forgot-password"), std::move(body));
        co_await request;
        if (!self)
            co_return;
        m_step = QStringLiteral("code");
        AppToast::instance().success(QCoreApplication::translate("", "auth.resetCodeSent"));
    } catch (...) {
        failure = authFailureText(std::current_exception(), "auth.resetFailed");
    }
    if (!self)
        co_return;
    m_busy = false;
    if (!failure.isEmpty())
        m_errorText = failure;
    emit changed();
}

void ForgotPasswordScreenState::reset()
{
    if (m_busy || !canReset())
        return;
    m_errorText.clear();
    m_busy = true;
    emit changed();
    runDetached(sendReset(), QStringLiteral("ForgotPasswordScreen.reset"));
}

QCoro::Task<void> ForgotPasswordScreenState::sendReset()
{
    QPointer<QObject> self(this);
    QString failure;
    try {
        OrderedJson body = OrderedJson::object({{QStringLiteral("email"), m_email.trimmed()},
                                                {QStringLiteral("code"), m_code},
                                                {QStringLiteral("password"), m_newPassword}});
        QCoro::Task<ApiResponse> request = m_services.http->post(QStringLiteral("/auth/reset-password"), std::move(body));
        co_await request;
        if (!self)
            co_return;
        AppToast::instance().success(QCoreApplication::translate("", "auth.resetDone"));
        m_busy = false;
        emit changed();
        m_services.navigator->go(QStringLiteral("/login"));
        co_return;
    } catch (...) {
        failure = authFailureText(std::current_exception(), "auth.resetFailed");
    }
    if (!self)
        co_return;
    m_busy = false;
    m_errorText = failure;
    emit changed();
}

} // namespace tillora
