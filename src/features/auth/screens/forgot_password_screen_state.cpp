/*
 * Drives the reset form through two requests that share one busy flag and one banner, so asking
 * for a code and sending the reset never overlap. A press goes through beginAuthRequest, then a
 * detached coroutine posts the fields as they stood at that moment, and postAndEndRequest makes
 * the screen idle again. The step turns from "email" to "code" only once the first request has
 * succeeded, and nothing here turns it back. A finished reset leads to "/login".
 */
#include "forgot_password_screen_state.h"

#include "core/router/return_to.h"
#include "core/services/follow_language.h"
#include "core/utils/i18n_params.h"
#include "core/widgets/app_toast.h"
#include "domain/json_writer.h"
#include "platform/detached_task.h"

#include <QCoreApplication>

namespace tillora {

ForgotPasswordScreenState::ForgotPasswordScreenState(QObject *parent)
    : ForgotPasswordScreenState(AuthScreenServices::shared(), parent)
{
}

ForgotPasswordScreenState::ForgotPasswordScreenState(AuthScreenServices services, QObject *parent)
    : QObject(parent), m_services(services)
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &ForgotPasswordScreenState::changed);
}

void ForgotPasswordScreenState::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    emit changed();
}

// Only ASCII digits count: a digit of another script is dropped like a letter. Pasted "12-34 5678"
// gives "123456", since the loop ends at the sixth digit.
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
    // With "123" held and no banner, "123" again is silent; "1234" is stored and signalled, and
    // "12a3" leaves "123" but signals too.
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
    if (!beginAuthRequest(m_busy, m_errorText))
        return;
    emit changed();
    runDetached(requestCode(), QStringLiteral("ForgotPasswordScreen.sendCode"));
}

QCoro::Task<void> ForgotPasswordScreenState::requestCode()
{
    QPointer<QObject> self(this);
    // Trimmed but not checked: the server decides about an empty or malformed address.
    OrderedJson body = OrderedJson::object({{QStringLiteral("email"), m_email.trimmed()}});
    // Called only while the screen lives, so `this` may be used. The new step needs no signal of
    // its own: the one after the await covers it together with the idle flag.
    AuthAnswerStep toCodeStep = [this](const ApiResponse &) -> QCoro::Task<void> {
        m_step = QStringLiteral("code");
        AppToast::instance().success(QCoreApplication::translate("", "auth.resetCodeSent"));
        co_return;
    };
    QCoro::Task<bool> request =
        postAndEndRequest(m_services.http, QStringLiteral("/auth/forgot-password"), std::move(body), self,
                          std::move(toCodeStep), m_busy, m_errorText, "auth.resetFailed");
    if (co_await request)
        emit changed();
}

void ForgotPasswordScreenState::reset()
{
    // The length test must come first: with five digits beginAuthRequest would otherwise set
    // m_busy with no request to clear it, and both buttons would stay dead.
    if (!canReset() || !beginAuthRequest(m_busy, m_errorText))
        return;
    emit changed();
    runDetached(sendReset(), QStringLiteral("ForgotPasswordScreen.reset"));
}

QCoro::Task<void> ForgotPasswordScreenState::sendReset()
{
    QPointer<QObject> self(this);
    OrderedJson body = OrderedJson::object({{QStringLiteral("email"), m_email.trimmed()},
                                            {QStringLiteral("code"), m_code},
                                            {QStringLiteral("password"), m_newPassword}});
    // Copied out so that the step reads no member of a screen that go() may replace.
    LocationNavigator *navigator = m_services.navigator;
    AuthAnswerStep toSignIn = [navigator](const ApiResponse &) -> QCoro::Task<void> {
        AppToast::instance().success(QCoreApplication::translate("", "auth.resetDone"));
        navigator->go(QStringLiteral("/login"));
        co_return;
    };
    QCoro::Task<bool> request =
        postAndEndRequest(m_services.http, QStringLiteral("/auth/reset-password"), std::move(body), self,
                          std::move(toSignIn), m_busy, m_errorText, "auth.resetFailed");
    // False means the screen is gone, and emitting would then touch a destroyed object.
    if (co_await request)
        emit changed();
}

} // namespace tillora
