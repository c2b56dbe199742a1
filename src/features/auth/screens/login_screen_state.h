#pragma once

#include "auth_forms.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The sign-in screen's state: the two fields, their checks, the banner and the request to "/auth/login". On
// creation it takes the reason of the last forced sign-out, once, into the banner.
class LoginScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool passwordVisible READ passwordVisible WRITE setPasswordVisible NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
    Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)

public:
    explicit LoginScreenState(QObject *parent = nullptr);
    LoginScreenState(AuthScreenServices services, QObject *parent = nullptr);

    QString email() const { return m_email; }
    // After the first edit the e-mail field re-checks itself on every change.
    void setEmail(const QString &email);
    QString password() const { return m_password; }
    void setPassword(const QString &password);
    bool passwordVisible() const { return m_passwordVisible; }
    void setPasswordVisible(bool visible);
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText.text(); }
    QString emailError() const { return m_emailError; }
    QString passwordError() const { return m_passwordError; }

    // The sign-in button and Enter in the password field. Nothing while busy.
    Q_INVOKABLE void submit();

signals:
    void changed();

private:
    QCoro::Task<void> signIn();
    bool validate();

    AuthScreenServices m_services;
    QString m_email;
    QString m_password;
    bool m_emailEdited = false;
    bool m_passwordVisible = false;
    bool m_busy = false;
    ShownText m_errorText;
    QString m_emailError;
    QString m_passwordError;
};

} // namespace tillora
