/*
 * Runs the PIN prompt from opening to answer. showSecurityPinModal() creates the state, hands it
 * to the dialog view and waits on a completer until finish() fills it. When asking, submit()
 * completes it at once with the typed digits; in set-up mode it starts a detached coroutine that
 * calls the back-end and completes only on success. Meanwhile m_busy locks the fields and refuses
 * submit, cancel and dismiss, while viewGone() ends the dialog regardless.
 */
#include "core/widgets/security_pin_modal.h"

#include "core/network/error_text.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/utils/i18n_params.h"
#include "core/widgets/app_toast.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>

#include <stdexcept>

namespace tillora {

SecurityPinDialogState::SecurityPinDialogState(SecurityPinReason reason, SecurityPinSetup setup,
                                               AuthProvider *session, QObject *parent)
    : QObject(parent), m_reason(reason), m_setup(std::move(setup)), m_session(session)
{
}

QString SecurityPinDialogState::digitsOnly(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        // ASCII digits only: the back-end compares the PIN as typed, and other scripts' digits would not match it.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
        // Checked after each character, so the scan stops at the sixth digit: "12a34567" gives
        // "123456".
        if (digits.size() == kMaxDigits)
            break;
    }
    return digits;
}

void SecurityPinDialogState::setPin(const QString &text)
{
    // The fields are locked while the set-up request runs: what was sent stays what is shown.
    const QString digits = digitsOnly(text);
    // The filtered text is compared, so a letter typed after "12" gives "12" again and emits
    // nothing.
    if (m_busy || digits == m_pin)
        return;
    m_pin = digits;
    emit changed();
}

void SecurityPinDialogState::setPassword(const QString &text)
{
    if (m_busy || text == m_password)
        return;
    m_password = text;
    emit changed();
}

bool SecurityPinDialogState::canSubmit() const
{
    // isFinished() blocks a second submit between the answer and the closing of the view. The
    // upper length needs no check, since setPin() already cuts the text to kMaxDigits.
    return m_pin.size() >= kMinDigits && !m_busy && !isFinished() && (!setupMode() || !m_password.isEmpty());
}

void SecurityPinDialogState::submit()
{
    if (!canSubmit())
        return;
    if (!setupMode()) {
        finish(m_pin);
        return;
    }
    // Busy must be set first: the coroutine runs at once up to its first suspension and may
    // already have failed and cleared busy by then. In the other order the dialog would stay
    // locked.
    setBusy(true);
    runDetached(runSetup(m_pin, m_password), QStringLiteral("SecurityPinModal.setup"));
}

// The parameters are taken by value so that the coroutine owns them across its awaits, even if the
// state and its members are destroyed.
QCoro::Task<void> SecurityPinDialogState::runSetup(QString pin, QString password)
{
    // Turns null when the state is destroyed during an await, so member access after a suspension
    // goes through `self`, not `this`.
    QPointer<SecurityPinDialogState> self(this);
    // A copy: the state may be gone before the request answers.
    const SecurityPinSetup setup = m_setup;
    QString failureText;
    bool failed = false;
    try {
        // The password is sent as typed: a trimmed one would not be the user's password.
        if (!setup)
            throw std::logic_error("no security PIN set-up was handed in");
        QCoro::Task<void> posting = setup(pin, password);
        co_await std::move(posting);
        if (self && self->stillShown()) {
            AuthProvider *session = self->m_session;
            if (session && session->user()) {
                UserInfoChanges changes;
                changes.hasSecurityPin = true;
                QCoro::Task<void> updating = session->updateUser(session->user()->copyWith(changes));
                co_await std::move(updating);
            }
        }
    } catch (const HttpClientError &error) {
        // The back-end's own reason (a wrong password, say) is what the user needs; it is not a fault of the app.
        failed = true;
        failureText = writeErrorMessage(error, trParams("security.setupFailed"));
    } catch (...) {
        failed = true;
        ErrorReporter::report(std::current_exception(), QStringLiteral("SecurityPinModal.setup"));
        failureText = trParams("security.setupFailed");
    }
    // The handlers above only record the failure. This check comes before any toast or member
    // access, because the dialog may have closed while the request ran; the outcome is then
    // dropped silently.
    if (!self || !self->stillShown())
        co_return;
    if (failed) {
        AppToast::instance().error(failureText);
        self->setBusy(false);
        co_return;
    }
    AppToast::instance().success(trParams("security.pinSetSuccess"));
    // Busy is cleared before finished() is emitted, so a dismiss() called in response is not
    // refused.
    self->setBusy(false);
    self->finish(std::move(pin));
}

void SecurityPinDialogState::cancel()
{
    if (m_busy)
        return;
    finish(std::nullopt);
}

bool SecurityPinDialogState::dismiss()
{
    if (m_busy)
        return false;
    finish(std::nullopt);
    return true;
}

void SecurityPinDialogState::viewGone()
{
    // Set without looking at m_busy, unlike cancel() and dismiss(): the view cannot be kept open
    // any more and the caller still needs an answer. A running set-up then finds stillShown()
    // false and stops.
    m_viewGone = true;
    finish(std::nullopt);
}

void SecurityPinDialogState::finish(std::optional<QString> pin)
{
    // A normal close also ends in viewGone(), which arrives here a second time; finished() is
    // emitted only when complete() accepts the answer.
    if (m_result.complete(std::move(pin)))
        emit finished();
}

void SecurityPinDialogState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

QCoro::Task<std::optional<QString>> showSecurityPinModal(QObject *context, SecurityPinReason reason,
                                                         SecurityPinSetup setup, AuthProvider *session)
{
    auto *state = new SecurityPinDialogState(reason, std::move(setup), session);
    // Taken before the dialog opens, so the await below does not reach through `state`, which may
    // be gone when the coroutine resumes.
    const Completer<std::optional<QString>> answer = state->result();
    QObject *dialog = openDialogView(context, QStringLiteral("core/widgets/SecurityPinDialog.qml"), state,
                                     QStringLiteral("showSecurityPinModal"));
    if (!dialog)
        co_return std::nullopt;
    // With `state` as the context object, Qt drops the connection if the state is destroyed first,
    // so the lambda cannot run on a dangling pointer.
    QObject::connect(dialog, &QObject::destroyed, state, [state] { state->viewGone(); });
    std::optional<QString> pin = co_await answer;
    co_return pin;
}

} // namespace tillora
