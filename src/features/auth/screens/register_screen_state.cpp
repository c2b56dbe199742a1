/*
 * Takes a registration from the form to a session or to the sign-in page. submit() checks the form
 * and posts it; the answer either leads to "/login" or opens the code step and starts the resend
 * countdown. There setCode() calls verify() by itself at the sixth character, and a correct code
 * signs in through completeSignIn. Registering and verifying have a flag each, resending has none,
 * and all three write to the same banner. A request can outlive the screen, so after an await
 * members are touched only when the screen is known to remain.
 */
#include "register_screen_state.h"

#include "core/router/return_to.h"
#include "core/services/follow_language.h"
#include "core/utils/i18n_params.h"
#include "domain/json_writer.h"
#include "platform/detached_task.h"

#include <QCoreApplication>
#include <QJsonObject>

namespace tillora {

using namespace std::chrono_literals;

RegisterScreenState::RegisterScreenState(QObject *parent)
    : RegisterScreenState(AuthScreenServices::shared(), TimerFactory::system(), parent)
{
}

// The factory is kept by reference and first used in startCountdown(), so it must outlive the
// screen.
RegisterScreenState::RegisterScreenState(AuthScreenServices services, TimerFactory &timers, QObject *parent)
    : QObject(parent), m_services(services), m_timers(timers)
{
    // Its texts are written when read, in the interface language: a switch has the view read them again.
    followLanguage(this, &RegisterScreenState::changed);
}

RegisterScreenState::~RegisterScreenState() = default;

void RegisterScreenState::set(QString &field, const QString &value)
{
    if (field == value)
        return;
    field = value;
    emit changed();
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
        // Trimming is for the test alone: a password of six spaces fails here, while " Ann "
        // passes as a name and is sent with its spaces. The country is not among the checked
        // fields.
        if (field->trimmed().isEmpty()) {
            m_errorText = ShownText::key(QStringLiteral("validation.required"));
            emit changed();
            return;
        }
    }
    // Length comes before equality: "abc12" with a different confirmation reports the length, not
    // the mismatch.
    if (m_password.size() < kMinPasswordLength) {
        m_errorText = ShownText::key(QStringLiteral("auth.passwordMin"));
        emit changed();
        return;
    }
    if (m_password != m_confirm) {
        m_errorText = ShownText::key(QStringLiteral("auth.passwordsDoNotMatch"));
        emit changed();
        return;
    }
    beginAuthRequest(m_busy, m_errorText);
    emit changed();
    runDetached(registerAccount(), QStringLiteral("RegisterScreen.register"));
}

QCoro::Task<void> RegisterScreenState::registerAccount()
{
    QPointer<QObject> self(this);
    // Nothing trimmed; the confirmation is not sent.
    OrderedJson body = OrderedJson::object({{QStringLiteral("name"), m_name},
                                            {QStringLiteral("email"), m_email},
                                            {QStringLiteral("password"), m_password},
                                            {QStringLiteral("organizationName"), m_businessName},
                                            {QStringLiteral("storeName"), m_storeName},
                                            {QStringLiteral("country"), m_country}});
    AuthAnswerStep onAnswer = [this](const ApiResponse &response) -> QCoro::Task<void> {
        // The error thrown for such an answer comes out of postAndEndRequest as banner text, with
        // the form still open and idle again.
        if (!response.data.isObject())
            throw AuthAnswerError();
        // Only a boolean true asks for the code; anything else means the account is ready.
        const QJsonValue verification = response.data.toObject().value(QStringLiteral("verificationRequired"));
        // A missing key, the text "true" and the number 1 all lead to "/login".
        if (verification.isBool() && verification.toBool()) {
            // Set before startCountdown(), whose signal already has the view read the code step
            // and the full wait.
            m_codeStep = true;
            startCountdown();
        } else {
            m_services.navigator->go(QStringLiteral("/login"));
        }
        co_return;
    };
    QCoro::Task<bool> request =
        postAndEndRequest(m_services.http, QStringLiteral("/auth/register"), std::move(body), self,
                          std::move(onAnswer), m_busy, m_errorText, "auth.registrationFailed");
    if (co_await request)
        emit changed();
}

void RegisterScreenState::startCountdown()
{
    m_countdown = kResendWaitSeconds;
    // One timer serves every countdown: a resend sets the count back to 60 and starts the same
    // timer again.
    if (!m_countdownTimer)
        m_countdownTimer = m_timers.create(TimerFactory::Mode::Repeating);
    m_countdownTimer->start(1s, [this] {
        // The timer stops one tick after the wait is over: the 60th tick brings 1 to 0 and
        // signals, so the label changes, and the 61st finds 0 and stops it.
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
    // m_code must be stored by now, as checkCode() sends it. While a check runs verify() ignores
    // the call, and that check keeps the code it was started with.
    if (m_code.size() == kCodeLength)
        verify();
}

void RegisterScreenState::verify()
{
    // The length is tested first, so a short code neither clears the banner nor sets m_verifying.
    if (m_code.size() < kCodeLength || !beginAuthRequest(m_verifying, m_errorText))
        return;
    emit changed();
    runDetached(checkCode(), QStringLiteral("RegisterScreen.verify"));
}

QCoro::Task<void> RegisterScreenState::checkCode()
{
    QPointer<QObject> self(this);
    const AuthScreenServices services = m_services;
    OrderedJson body = OrderedJson::object({{QStringLiteral("email"), m_email}, {QStringLiteral("code"), m_code}});
    // Works on copies, not on `this`, because completeSignIn navigates away and the screen may
    // close before it ends.
    AuthAnswerStep signInWith = [services, self](const ApiResponse &response) {
        return completeSignIn(SignInAnswer::from(response.data), services, self);
    };
    // The boxes keep their digits.
    QCoro::Task<bool> request =
        postAndEndRequest(services.http, QStringLiteral("/auth/verify-otp"), std::move(body), self,
                          std::move(signInWith), m_verifying, m_errorText, "auth.verificationFailed");
    if (co_await request)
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
    // No busy flag: the button stays usable while this runs.
    QPointer<QObject> self(this);
    OrderedJson body = OrderedJson::object({{QStringLiteral("email"), m_email}});
    AuthAnswerStep restart = [this](const ApiResponse &) -> QCoro::Task<void> {
        // The emptied code needs no changed() here: startCountdown() ends with one.
        m_code.clear();
        emit codeCleared();
        startCountdown();
        co_return;
    };
    QCoro::Task<AuthOutcome> request =
        postFromScreen(m_services.http, QStringLiteral("/auth/resend-otp"), std::move(body), self, std::move(restart));
    const AuthOutcome outcome = co_await request;
    // After a success the answer step has already signalled. After a failure the countdown is
    // still 0, so the next press may follow at once.
    if (outcome.screenGone || !outcome.failed())
        co_return;
    // Only a refusal or a lost connection reaches the banner; anything else is reported.
    if (!outcome.httpError())
        std::rethrow_exception(outcome.error);
    m_errorText = outcome.failureShown("auth.resendFailed");
    emit changed();
}

void RegisterScreenState::editEmail()
{
    // A check already running is not cancelled by going back: if it succeeds, the user is still
    // signed in.
    if (!m_codeStep)
        return;
    m_codeStep = false;
    emit changed();
}

} // namespace tillora
