#pragma once

#include "auth_forms.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The password reset in two steps on one screen: the e-mailed code is asked for, then the code and a new password
// are sent. The server decides about the address: it is sent trimmed and not checked here.
class ForgotPasswordScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY changed)
    Q_PROPERTY(QString step READ step NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool passwordVisible READ passwordVisible WRITE setPasswordVisible NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool canReset READ canReset NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

public:
    static constexpr int kCodeLength = 6;

    explicit ForgotPasswordScreenState(QObject *parent = nullptr);
    ForgotPasswordScreenState(AuthScreenServices services, QObject *parent = nullptr);

    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString code() const { return m_code; }
    // Keeps digits only, at most six; any change clears the banner.
    void setCode(const QString &code);
    QString newPassword() const { return m_newPassword; }
    void setNewPassword(const QString &password);
    QString step() const { return m_step; }
    bool busy() const { return m_busy; }
    bool passwordVisible() const { return m_passwordVisible; }
    void setPasswordVisible(bool visible);
    QString errorText() const { return m_errorText.text(); }
    bool canReset() const { return m_code.size() == kCodeLength; }
    // "auth.forgotDesc", or on the code step "auth.forgotCodeDesc" with the trimmed e-mail.
    QString subtitle() const;

    // The digits of typed or pasted text, at most six.
    static QString codeDigits(const QString &text);

    Q_INVOKABLE void sendCode();
    Q_INVOKABLE void reset();

signals:
    void changed();

private:
    QCoro::Task<void> requestCode();
    QCoro::Task<void> sendReset();

    AuthScreenServices m_services;
    QString m_email;
    QString m_code;
    QString m_newPassword;
    QString m_step = QStringLiteral("email");
    bool m_busy = false;
    bool m_passwordVisible = false;
    ShownText m_errorText;
};

} // namespace tillora
