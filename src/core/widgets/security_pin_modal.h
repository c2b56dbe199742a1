#pragma once

#include "core/network/api_client.h"
#include "platform/completer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class AuthProvider;

// Sets the signed-in user's security PIN on the back-end, confirmed with the current password; fails with the HTTP
// client's error. The settings feature owns the request; the start-up hands it in with the PIN hook.
using SecurityPinSetup = std::function<QCoro::Task<void>(QString pin, QString currentPassword)>;

// The security-PIN dialog the HTTP client's PIN hook opens when the back-end refuses a request for want of the PIN.
// It asks for the PIN ("required", "invalid": the one just sent was wrong) or, for a user who has none yet, sets one
// up on the spot, confirmed with the current password. Its view (SecurityPinDialog.qml) only shows this state.
//
// The PIN and the password are kept in memory only, for as long as the dialog lives; they are never logged, reported
// or stored.
class SecurityPinDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showSecurityPinModal.")
    Q_PROPERTY(bool setupMode READ setupMode CONSTANT)
    Q_PROPERTY(bool invalid READ invalid CONSTANT)
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

public:
    static constexpr int kMinDigits = 4;
    static constexpr int kMaxDigits = 6;

    // Set-up goes through `setup`; a signed-in user of `session` (may be null) is then marked as having a PIN.
    // The session must outlive the state.
    SecurityPinDialogState(SecurityPinReason reason, SecurityPinSetup setup, AuthProvider *session,
                           QObject *parent = nullptr);

    bool setupMode() const { return m_reason == SecurityPinReason::NotSetup; }
    bool invalid() const { return m_reason == SecurityPinReason::Invalid; }
    const QString &pin() const { return m_pin; }
    // Keeps the decimal digits 0-9 of `text` only (typed or pasted), at most six of them.
    void setPin(const QString &text);
    const QString &password() const { return m_password; }
    void setPassword(const QString &text);
    bool busy() const { return m_busy; }
    // Four or more digits and not busy; in set-up mode a password too.
    bool canSubmit() const;

    // The primary button and Enter in either field. Nothing unless canSubmit. Asking: answers the PIN at once.
    // Set-up: busy while the back-end sets the PIN; answers it on success, stays open on failure.
    Q_INVOKABLE void submit();
    // The cancel button: no PIN. Nothing while busy.
    Q_INVOKABLE void cancel();
    // Any other way of closing (back, Escape, a tap outside): no PIN. Refused while busy; answers whether the dialog
    // may close.
    Q_INVOKABLE bool dismiss();
    // The view is gone: nothing still running may touch it; the answer, if none was given, is no PIN.
    Q_INVOKABLE void viewGone();

    // The PIN, or nothing; once given.
    Completer<std::optional<QString>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

    static QString digitsOnly(const QString &text);

signals:
    void changed();
    void finished();

private:
    QCoro::Task<void> runSetup(QString pin, QString password);
    bool stillShown() const { return !m_viewGone && !isFinished(); }
    void finish(std::optional<QString> pin);
    void setBusy(bool busy);

    SecurityPinReason m_reason;
    SecurityPinSetup m_setup;
    QPointer<AuthProvider> m_session;
    QString m_pin;
    QString m_password;
    bool m_busy = false;
    bool m_viewGone = false;
    Completer<std::optional<QString>> m_result;
};

// Opens the security-PIN dialog over the window that holds `context` (any item of it) and answers the PIN: as entered
// when asked for it, after a successful set-up for a user without one; nothing when the user cancels or dismisses it,
// or when there is no window to show it in. Set-up goes through `setup` and updates `session` (may be null).
QCoro::Task<std::optional<QString>> showSecurityPinModal(QObject *context, SecurityPinReason reason,
                                                         SecurityPinSetup setup, AuthProvider *session);

} // namespace tillora
