/*
 * Runs the account dialogs from opening to closing. A show function creates a state, hands it to
 * openDialogView and waits on the state's completer. Meanwhile the view edits the fields and calls
 * submit, which raises the busy flag and starts a detached coroutine. That coroutine calls the
 * server, writes an accepted change of the user into the session, and touches the state again only
 * if it still exists and its view is shown. The completer is completed once, by finish or by
 * viewGone, whichever comes first.
 */
#include "account_dialogs.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/providers/auth_provider.h"
#include "core/utils/i18n_params.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/security_pin_modal.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>

namespace tillora {

namespace {

// Writes one field into the held user, when one is held. Runs after the server accepted the change, whether the
// dialog is still open or not: the change stands on the server either way.
QCoro::Task<void> writeIntoSession(QPointer<AuthProvider> session, UserInfoChanges changes)
{
    // The provider may have been destroyed or the user dropped while the request ran; then there
    // is nothing to update.
    if (!session || !session->user())
        co_return;
    // The copy starts from the user held now, not the one held at submit, so other fields changed
    // in the meantime survive.
    QCoro::Task<void> updating = session->updateUser(session->user()->copyWith(changes));
    co_await std::move(updating);
}

} // namespace

// --- AccountDialogState --------------------------------------------------------------------------------------------

AccountDialogState::AccountDialogState(HttpClient &client, AuthProvider *session, QObject *parent)
    : QObject(parent), m_client(client), m_session(session)
{
}

// The flag is set before completing, so whatever resumes on the completer already finds shown()
// false. After a successful submit the closing view also ends up here; the check then leaves the
// earlier result alone.
void AccountDialogState::viewGone()
{
    m_viewGone = true;
    if (!m_done.isCompleted())
        m_done.complete(false);
}

// Emits only when the flag flips. canSubmit depends on the flag and shares the changed signal, so
// the view reads both again.
void AccountDialogState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

// A slot connected to finished may close the view and reach viewGone during the emit, so the
// completer is checked only afterwards.
void AccountDialogState::finish()
{
    emit finished();
    if (!m_done.isCompleted())
        m_done.complete(true);
}

void AccountDialogState::settle(bool failed, const QString &failure, const QString &success)
{
    // Busy falls on both paths. After a failure the dialog stays open with its fields as typed and
    // can be submitted again.
    setBusy(false);
    if (failed) {
        AppToast::instance().error(failure);
        return;
    }
    AppToast::instance().success(success);
    finish();
}

// --- EditProfileDialogState ----------------------------------------------------------------------------------------

EditProfileDialogState::EditProfileDialogState(HttpClient &client, AuthProvider *session, QObject *parent)
    : AccountDialogState(client, session, parent)
{
    // Without a user the name starts empty, and canSubmit holds the dialog back until one is
    // typed.
    if (session && session->user())
        m_name = session->user()->name;
}

// Comparing first ends the round trip of a two-way binding: the view writes, changed makes it read
// back, and the same text written again stops here.
void EditProfileDialogState::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    emit changed();
}

void EditProfileDialogState::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit changed();
}

bool EditProfileDialogState::canSubmit() const
{
    // A name of spaces alone counts as empty. The password is left out of the check because it is
    // optional.
    return !busy() && !m_name.trimmed().isEmpty();
}

void EditProfileDialogState::submit()
{
    // QML can call submit at any moment, so this check is what stops a second request while one is
    // running.
    if (!canSubmit())
        return;
    setBusy(true);
    runDetached(run(m_name.trimmed(), m_password), QStringLiteral("EditProfileDialog.submit"));
}

// The parameters are taken by value so that they live in the coroutine's frame and later edits do
// not alter what is sent. The dialog state may be destroyed during a co_await, so service and
// session are fetched before the first one and members are reached only through self afterwards.
QCoro::Task<void> EditProfileDialogState::run(QString name, QString password)
{
    QPointer<EditProfileDialogState> self(this);
    UserSettingsApiService api = service();
    QPointer<AuthProvider> held = session();
    QString failure;
    bool failed = false;
    try {
        QCoro::Task<QVariantMap> updating = api.updateProfile(name, password);
        const QVariantMap answer = co_await std::move(updating);
        UserInfoChanges changes;
        const QVariant answered = answer.value(QStringLiteral("name"));
        // The name in the server's answer wins if it is a string. If it is absent or of another
        // type, the name that was sent goes into the session.
        changes.name = answered.typeId() == QMetaType::QString ? answered.toString() : name;
        QCoro::Task<void> writing = writeIntoSession(held, changes);
        co_await std::move(writing);
    } catch (...) {
        // The error is reported even if the dialog has closed, since the shown check comes later;
        // only the toast is dropped then.
        failed = true;
        ErrorReporter::report(std::current_exception(), QStringLiteral("EditProfileDialog.submit"));
        failure = writeErrorMessage(std::current_exception(), kFallback);
    }
    // The first test covers a destroyed state, the second a state that outlives its closed view.
    if (!self || !self->shown())
        co_return;
    self->settle(failed, failure, trParams("settings.profileUpdated"));
}

// --- ChangeEmailDialogState ----------------------------------------------------------------------------------------

ChangeEmailDialogState::ChangeEmailDialogState(HttpClient &client, AuthProvider *session, QObject *parent)
    : AccountDialogState(client, session, parent)
{
}

void ChangeEmailDialogState::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    m_email = email;
    emit changed();
}

void ChangeEmailDialogState::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit changed();
}

void ChangeEmailDialogState::setCode(const QString &code)
{
    if (code == m_code)
        return;
    m_code = code;
    emit changed();
}

// Step 1 needs the address and the password, step 2 only the code. A blank code of spaces does not
// count.
bool ChangeEmailDialogState::canSubmit() const
{
    if (busy())
        return false;
    if (m_step == 1)
        return !m_email.trimmed().isEmpty() && !m_password.isEmpty();
    return !m_code.trimmed().isEmpty();
}

void ChangeEmailDialogState::submit()
{
    if (!canSubmit())
        return;
    setBusy(true);
    // The address and the code are trimmed, the password goes as typed. Step 2 sends the address
    // again along with the code, from the same field that step 1 used.
    if (m_step == 1)
        runDetached(runRequest(m_password, m_email.trimmed()), QStringLiteral("ChangeEmailDialog.request"));
    else
        runDetached(runVerify(m_code.trimmed(), m_email.trimmed()), QStringLiteral("ChangeEmailDialog.verify"));
}

// Refused while busy, so the step cannot change under a running verification. Step 2 was entered
// with the password emptied, so it has to be typed again before another code can be requested.
void ChangeEmailDialogState::back()
{
    if (busy() || m_step != 2)
        return;
    m_step = 1;
    emit changed();
}

// Writes nothing into the session, because the user's address is unchanged until the code is
// verified. It also does without settle, which would close the dialog on success instead of moving
// on to step 2.
QCoro::Task<void> ChangeEmailDialogState::runRequest(QString password, QString email)
{
    QPointer<ChangeEmailDialogState> self(this);
    UserSettingsApiService api = service();
    QString failure;
    bool failed = false;
    try {
        QCoro::Task<void> requesting = api.requestEmailChange(password, email);
        co_await std::move(requesting);
    } catch (...) {
        failed = true;
        ErrorReporter::report(std::current_exception(), QStringLiteral("ChangeEmailDialog.request"));
        failure = writeErrorMessage(std::current_exception(), kRequestFallback);
    }
    if (!self || !self->shown())
        co_return;
    if (failed) {
        self->setBusy(false);
        AppToast::instance().error(failure);
        co_return;
    }
    AppToast::instance().success(trParams("settings.otpSent"));
    // One notification for the emptied password, the step and the busy flag.
    self->m_password.clear();
    self->m_step = 2;
    // The flag has been true since submit, so this is sure to emit. The writes above have no
    // signal of their own and must come before it.
    self->setBusy(false);
}

QCoro::Task<void> ChangeEmailDialogState::runVerify(QString code, QString email)
{
    QPointer<ChangeEmailDialogState> self(this);
    UserSettingsApiService api = service();
    QPointer<AuthProvider> held = session();
    QString failure;
    bool failed = false;
    try {
        QCoro::Task<void> verifying = api.verifyEmailChange(code, email);
        co_await std::move(verifying);
        UserInfoChanges changes;
        // The session gets the address that was sent for verification, whatever the field holds by
        // now.
        changes.email = email;
        QCoro::Task<void> writing = writeIntoSession(held, changes);
        co_await std::move(writing);
    } catch (...) {
        failed = true;
        ErrorReporter::report(std::current_exception(), QStringLiteral("ChangeEmailDialog.verify"));
        failure = writeErrorMessage(std::current_exception(), kVerifyFallback);
    }
    if (!self || !self->shown())
        co_return;
    self->settle(failed, failure, trParams("settings.emailChanged"));
}

// --- AccountPinDialogState -----------------------------------------------------------------------------------------

AccountPinDialogState::AccountPinDialogState(HttpClient &client, AuthProvider *session, QObject *parent)
    : AccountDialogState(client, session, parent)
{
}

void AccountPinDialogState::setPin(const QString &text)
{
    // The one digits filter of the PIN fields: ASCII 0-9 only, at most six.
    const QString digits = SecurityPinDialogState::digitsOnly(text);
    // With "1234" kept and "1234x" typed, the filtered digits equal the kept PIN but differ from
    // the text. The signal is still needed there, or the view would go on showing the x.
    if (digits == m_pin) {
        if (digits != text)
            emit changed(); // the view shows the kept text again
        return;
    }
    m_pin = digits;
    emit changed();
}

void AccountPinDialogState::setPassword(const QString &password)
{
    if (password == m_password)
        return;
    m_password = password;
    emit changed();
}

bool AccountPinDialogState::canSubmit() const
{
    // An empty PIN passes because it means removal; "123" is refused and "1234" accepted. The
    // password is required in each case.
    return !busy() && !m_password.isEmpty() && (m_pin.isEmpty() || m_pin.size() >= kMinDigits);
}

void AccountPinDialogState::submit()
{
    if (!canSubmit())
        return;
    setBusy(true);
    // An empty field becomes nullopt, which run takes as a removal.
    runDetached(run(m_pin.isEmpty() ? std::nullopt : std::optional<QString>(m_pin), m_password),
                QStringLiteral("AccountPinDialog.submit"));
}

QCoro::Task<void> AccountPinDialogState::run(std::optional<QString> pin, QString password)
{
    QPointer<AccountPinDialogState> self(this);
    UserSettingsApiService api = service();
    QPointer<AuthProvider> held = session();
    // Read before pin is moved into the request, as its content cannot be relied on afterwards. It
    // decides both the session flag and the success text.
    const bool removing = !pin.has_value();
    QString failure;
    bool failed = false;
    try {
        QCoro::Task<void> setting = api.setSecurityPin(std::move(pin), password);
        co_await std::move(setting);
        UserInfoChanges changes;
        // The session learns only whether a PIN exists, not the PIN itself.
        changes.hasSecurityPin = !removing;
        QCoro::Task<void> writing = writeIntoSession(held, changes);
        co_await std::move(writing);
    } catch (...) {
        failed = true;
        ErrorReporter::report(std::current_exception(), QStringLiteral("AccountPinDialog.submit"));
        failure = writeErrorMessage(std::current_exception(), trParams("security.updateFailed"));
    }
    if (!self || !self->shown())
        co_return;
    self->settle(failed, failure,
                 removing ? trParams("security.pinRemovedSuccess") : trParams("security.pinSetSuccess"));
}

// --- Opening -------------------------------------------------------------------------------------------------------

namespace {

QCoro::Task<void> showAccountDialog(QObject *context, const QString &view, AccountDialogState *state,
                                    const QString &reportContext)
{
    // A handle of its own, taken before the view opens, so the wait does not reach into the state
    // once the dialog is gone.
    const Completer<bool> closed = state->closed();
    QObject *dialog = openDialogView(context, view, state, reportContext);
    // Without a dialog no destroyed signal would ever complete the wait, so it is not begun.
    if (!dialog)
        co_return;
    // Turns any way of closing into viewGone. With state as the connection's context, Qt drops the
    // connection if the state is destroyed first, and the lambda cannot run on a dangling pointer.
    QObject::connect(dialog, &QObject::destroyed, state, [state] { state->viewGone(); });
    co_await closed;
}

} // namespace

QCoro::Task<void> showEditProfileDialog(QObject *context)
{
    // The constructor reads the user here, so the name field starts with the name held at opening.
    auto *state = new EditProfileDialogState(ApiClient::client(), AuthProvider::shared());
    QCoro::Task<void> shown = showAccountDialog(context, QStringLiteral("features/settings/widgets/EditProfileDialog.qml"),
                                                state, QStringLiteral("showEditProfileDialog"));
    co_await std::move(shown);
}

QCoro::Task<void> showChangeEmailDialog(QObject *context)
{
    auto *state = new ChangeEmailDialogState(ApiClient::client(), AuthProvider::shared());
    QCoro::Task<void> shown = showAccountDialog(context, QStringLiteral("features/settings/widgets/ChangeEmailDialog.qml"),
                                                state, QStringLiteral("showChangeEmailDialog"));
    co_await std::move(shown);
}

QCoro::Task<void> showSecurityPinDialog(QObject *context)
{
    auto *state = new AccountPinDialogState(ApiClient::client(), AuthProvider::shared());
    QCoro::Task<void> shown = showAccountDialog(context, QStringLiteral("features/settings/widgets/AccountPinDialog.qml"),
                                                state, QStringLiteral("showSecurityPinDialog"));
    co_await std::move(shown);
}

void AccountDialogs::editProfile(QObject *context) const
{
    // A QML call cannot await the task, so it is detached and the method returns while the dialog
    // may still be open.
    runDetached(showEditProfileDialog(context), QStringLiteral("AccountDialogs.editProfile"));
}

void AccountDialogs::changeEmail(QObject *context) const
{
    runDetached(showChangeEmailDialog(context), QStringLiteral("AccountDialogs.changeEmail"));
}

void AccountDialogs::securityPin(QObject *context) const
{
    runDetached(showSecurityPinDialog(context), QStringLiteral("AccountDialogs.securityPin"));
}

} // namespace tillora
