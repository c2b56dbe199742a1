#include "register_screen_state.h"

#include "core/network/http_client.h"
#include "core/router/return_to.h"
#include "core/utils/detached_task.h"
#include "core/utils/i18n_params.h"
#include "core/utils/markets.h"
#include "domain/json_writer.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace tillora {

using namespace std::chrono_literals;

RegisterScreenState::RegisterScreenState(QObject *parent)
    : RegisterScreenState(AuthScreenServices::shared(), TimerFactory::system(), parent)
{
}

RegisterScreenState::RegisterScreenState(AuthScreenServices services, TimerFactory &timers, QObject *parent)
    : QObject(parent), m_services(services), m_timers(timers)
{
}

RegisterScreenState::~RegisterScreenState() = default;

void RegisterScreenState::set(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
}

QStringList RegisterScreenState::countries()
{
    QStringList names;
    for (const Market &market : kMarketsInDisplayOrder())
        names.append(market.name);
    return names;
}

void RegisterScreenState::setPasswordVisible(bool visible)
{
    if (visible == m_passwordVisible)
        return;
    m_passwordVisible = visible;
    emit changed();
}

QString RegisterScreenState::resendLabel() const
{
    if (m_countdown > 0)
        return trParams(QStringLiteral("auth.resendCodeWait"), {{QStringLiteral("seconds"), QString::number(m_countdown)}});
    return tr("auth.resendCode");
}

void RegisterScreenState::submit()
{
    if (m_busy)
        return;
    // The checks run in this order and within one step, so a rejected form shows only the banner.
    for (const QString *field : {&m_name, &m_email, &m_password, &m_confirm, &m_businessName, &m_storeName}) {
        if (field->trimmed().isEmpty()) {
            m_errorText = tr("validation.required");
            emit changed();
            return;
        }
    }
    if (m_password.size() < kMinPasswordLength) {
        m_errorText = tr("auth.passwordMin");
        emit changed();
        return;
    }
    if (m_password != m_confirm) {
        m_errorText = tr("auth.passwordsDoNotMatch");
        emit changed();
        return;
    }
    m_errorText.clear();
    m_busy = true;
    emit changed();
    runDetached(registerAccount(), QStringLiteral("RegisterScreen.register"));
}

QCoro::Task<void> RegisterScreenState::registerAccount()
{
    QPointer<QObject> self(this);
    QString failure;
    try {
        // Nothing trimmed; the confirmation is not sent.
        OrderedJson body = OrderedJson::object({{QStringLiteral("name"), m_name},
                                                {QStringLiteral("email"), m_email},
                                                {QStringLiteral("password"), m_password},
                                                {QStringLiteral("organizationName"), m_businessName},
                                                {QStringLiteral("storeName"), m_storeName},
                                                {QStringLiteral("country"), m_country}});
        QCoro::Task<ApiResponse> request = m_services.http->post(QStringLiteral("/auth/register"), std::move(body));
        const ApiResponse response = co_await request;
        if (!self)
            co_return;
        if (!response.data.isObject())
            throw AuthAnswerError();
        const QJsonValue verification = response.data.toObject().value(QStringLiteral("verificationRequired"));
        if (verification.isBool() && verification.toBool()) {
            m_codeStep = true;
            startCountdown();
        } else {
            m_busy = false;
            emit changed();
            m_services.navigator->go(QStringLiteral("/login"));
            co_return;
        }
    } catch (...) {
        failure = authFailureText(std::current_exception(), "auth.registrationFailed");
    }
    if (!self)
        co_return;
    m_busy = false;
    if (!failure.isEmpty())
        m_errorText = failure;
    emit changed();
}

void RegisterScreenState::startCountdown()
{
    m_countdown = kResendWaitSeconds;
    if (!m_countdownTimer)
        m_countdownTimer = m_timers.create(TimerFactory::Mode::Repeating);
    m_countdownTimer->start(1s, [this] {
        if (m_countdown <= 0) {
            m_countdownTimer->stop();
            return;
        }
        --m_countdown;
        emit changed();
    });
    emit changed();
}

void RegisterScreenState::setCode(const QString &code)
{
    const bool hadError = !m_errorText.isEmpty();
    m_code = code;
    if (hadError)
        m_errorText.clear();
    emit changed();
    if (m_code.size() == kCodeLength)
        verify();
}

void RegisterScreenState::verify()
{
    if (m_code.size() < kCodeLength || m_verifying)
        return;
    m_verifying = true;
    m_errorText.clear();
    emit changed();
    runDetached(checkCode(), QStringLiteral("RegisterScreen.verify"));
}

QCoro::Task<void> RegisterScreenState::checkCode()
{
    QPointer<QObject> self(this);
    const AuthScreenServices services = m_services;
    QString failure;
    try {
        OrderedJson body = OrderedJson::object({{QStringLiteral("email"), m_email}, {QStringLiteral("code"), m_code}});
        QCoro::Task<ApiResponse> request = services.http->post(QStringLiteral("/auth/verify-otp"), std::move(body));
        const ApiResponse response = co_await request;
        if (!self)
            co_return;
        SignInAnswer answer = SignInAnswer::from(response.data);
        QCoro::Task<void> signedIn = completeSignIn(std::move(answer), services, self);
        co_await signedIn;
    } catch (...) {
        failure = authFailureText(std::current_exception(), "auth.verificationFailed");
    }
    if (!self)
        co_return;
    m_verifying = false;
    if (!failure.isEmpty())
        m_errorText = failure;
    emit changed();
}

void RegisterScreenState::resend()
{
    if (m_countdown > 0)
        return;
    m_errorText.clear();
    emit changed();
    runDetached(requestNewCode(), QStringLiteral("RegisterScreen.resend"));
}

QCoro::Task<void> RegisterScreenState::requestNewCode()
{
    QPointer<QObject> self(this);
    try {
        OrderedJson body = OrderedJson::object({{QStringLiteral("email"), m_email}});
        QCoro::Task<ApiResponse> request = m_services.http->post(QStringLiteral("/auth/resend-otp"), std::move(body));
        co_await request;
        if (!self)
            co_return;
        m_code.clear();
        emit codeCleared();
        startCountdown();
    } catch (const HttpClientError &) {
        if (self) {
            m_errorText = authFailureText(std::current_exception(), "auth.resendFailed");
            emit changed();
        }
    }
}

void RegisterScreenState::editEmail()
{
    if (!m_codeStep)
        return;
    m_codeStep = false;
    emit changed();
}

} // namespace tillora
