#pragma once

#include "features/settings/data/user_settings_api_service.h"
#include "platform/completer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace tillora {

class AuthProvider;
class HttpClient;

// What the three account dialogs share: the service on the shared client, the session written into after a
// success, the busy flag and the closing. The write into the session runs whenever the server accepted the change,
// also after the dialog was closed by a tap outside; only the toast and the closing wait for the dialog.
//
// Passwords, PINs, codes and the new address live in memory only, for as long as the dialog; never logged, reported
// or stored.
class AccountDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the account dialogs' states.")
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY changed)

public:
    bool busy() const { return m_busy; }
    virtual bool canSubmit() const = 0;
    Q_INVOKABLE virtual void submit() = 0;

    // The view is gone (closed in any way): answers still under way touch nothing of it.
    Q_INVOKABLE void viewGone();
    bool isFinished() const { return m_done.isCompleted(); }
    Completer<bool> closed() const { return m_done; }

signals:
    void changed();
    // The dialog has done its work and closes.
    void finished();

protected:
    AccountDialogState(HttpClient &client, AuthProvider *session, QObject *parent);
    bool shown() const { return !m_viewGone; }
    void setBusy(bool busy);
    void finish();
    // The end of a submit whose view is still shown: not busy, then the failure's toast, or the
    // success toast and the dialog closes.
    void settle(bool failed, const QString &failure, const QString &success);
    UserSettingsApiService service() const { return UserSettingsApiService(m_client); }
    QPointer<AuthProvider> session() const { return m_session; }

private:
    HttpClient &m_client;
    QPointer<AuthProvider> m_session;
    bool m_busy = false;
    bool m_viewGone = false;
    Completer<bool> m_done;
};

// The name and, optionally, a new password. The name is sent trimmed, the password exactly as typed (empty keeps it).
class EditProfileDialogState : public AccountDialogState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showEditProfileDialog.")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)

public:
    static inline const QString kFallback = QStringLiteral("Failed to update profile");

    EditProfileDialogState(HttpClient &client, AuthProvider *session, QObject *parent = nullptr);
    const QString &name() const { return m_name; }
    void setName(const QString &name);
    const QString &password() const { return m_password; }
    void setPassword(const QString &password);
    bool canSubmit() const override;
    void submit() override;

private:
    QCoro::Task<void> run(QString name, QString password);
    QString m_name;
    QString m_password;
};

// The two-step e-mail change: a code is requested for the new address with the current password, then verified.
class ChangeEmailDialogState : public AccountDialogState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showChangeEmailDialog.")
    Q_PROPERTY(int step READ step NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    // "Code sent to " and the trimmed address, in every language.
    Q_PROPERTY(QString sentTo READ sentTo NOTIFY changed)

public:
    static inline const QString kRequestFallback = QStringLiteral("Failed to request email change");
    static inline const QString kVerifyFallback = QStringLiteral("Failed to verify email");

    ChangeEmailDialogState(HttpClient &client, AuthProvider *session, QObject *parent = nullptr);
    int step() const { return m_step; }
    const QString &email() const { return m_email; }
    void setEmail(const QString &email);
    const QString &password() const { return m_password; }
    void setPassword(const QString &password);
    const QString &code() const { return m_code; }
    void setCode(const QString &code);
    QString sentTo() const { return QStringLiteral("Code sent to ") + m_email.trimmed(); }
    bool canSubmit() const override;
    // Step 1 requests the code, step 2 verifies it.
    void submit() override;
    // Step 2's back button: step 1 with the address and the code kept.
    Q_INVOKABLE void back();

private:
    QCoro::Task<void> runRequest(QString password, QString email);
    QCoro::Task<void> runVerify(QString code, QString email);
    int m_step = 1;
    QString m_email;
    QString m_password;
    QString m_code;
};

// Sets, changes or removes (an empty PIN) the security PIN, confirmed with the current password.
class AccountPinDialogState : public AccountDialogState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showSecurityPinDialog.")
    Q_PROPERTY(QString pin READ pin WRITE setPin NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)

public:
    static constexpr int kMinDigits = 4;

    AccountPinDialogState(HttpClient &client, AuthProvider *session, QObject *parent = nullptr);
    const QString &pin() const { return m_pin; }
    // ASCII digits only (typed or pasted; other characters are dropped), at most six.
    void setPin(const QString &text);
    const QString &password() const { return m_password; }
    void setPassword(const QString &password);
    bool canSubmit() const override;
    void submit() override;

private:
    QCoro::Task<void> run(std::optional<QString> pin, QString password);
    QString m_pin;
    QString m_password;
};

// Open each dialog over the window holding `context` and complete when it has closed. Without a window nothing opens.
QCoro::Task<void> showEditProfileDialog(QObject *context);
QCoro::Task<void> showChangeEmailDialog(QObject *context);
QCoro::Task<void> showSecurityPinDialog(QObject *context);

// The dialogs for QML: views call these with any item of their window.
class AccountDialogs : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AccountDialogs(QObject *parent = nullptr) : QObject(parent) {}
    Q_INVOKABLE void editProfile(QObject *context) const;
    Q_INVOKABLE void changeEmail(QObject *context) const;
    Q_INVOKABLE void securityPin(QObject *context) const;
};

} // namespace tillora
