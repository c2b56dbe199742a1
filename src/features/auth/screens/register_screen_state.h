#pragma once

#include "auth_forms.h"
#include "platform/timers.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tillora {

// Registration of a new organisation: the form, its checks in order, "/auth/register", and, when the server asks
// for it, the code step (the e-mailed six digits to "/auth/verify-otp", a new code after 60 s). A correct code
// signs the user in as the sign-in screen does.
class RegisterScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(QString confirmPassword READ confirmPassword WRITE setConfirmPassword NOTIFY changed)
    Q_PROPERTY(QString businessName READ businessName WRITE setBusinessName NOTIFY changed)
    Q_PROPERTY(QString storeName READ storeName WRITE setStoreName NOTIFY changed)
    Q_PROPERTY(QString country READ country WRITE setCountry NOTIFY changed)
    Q_PROPERTY(bool passwordVisible READ passwordVisible WRITE setPasswordVisible NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool codeStep READ codeStep NOTIFY changed)
    Q_PROPERTY(bool verifying READ verifying NOTIFY changed)
    Q_PROPERTY(int countdown READ countdown NOTIFY changed)
    Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY changed)
    Q_PROPERTY(QString code READ code NOTIFY changed)

public:
    static constexpr int kCodeLength = 6;
    static constexpr int kResendWaitSeconds = 60;
    static constexpr int kMinPasswordLength = 6;
    static constexpr int kSideBySideAbove = 600;

    explicit RegisterScreenState(QObject *parent = nullptr);
    RegisterScreenState(AuthScreenServices services, TimerFactory &timers, QObject *parent = nullptr);
    ~RegisterScreenState() override;

    // The two sections stand side by side only in a window wider than 600 (600 itself stacks them).
    Q_INVOKABLE static bool sideBySide(qreal windowWidth) { return windowWidth > kSideBySideAbove; }

    QString name() const { return m_name; }
    void setName(const QString &v) { set(m_name, v); }
    QString email() const { return m_email; }
    void setEmail(const QString &v) { set(m_email, v); }
    QString password() const { return m_password; }
    void setPassword(const QString &v) { set(m_password, v); }
    QString confirmPassword() const { return m_confirm; }
    void setConfirmPassword(const QString &v) { set(m_confirm, v); }
    QString businessName() const { return m_businessName; }
    void setBusinessName(const QString &v) { set(m_businessName, v); }
    QString storeName() const { return m_storeName; }
    void setStoreName(const QString &v) { set(m_storeName, v); }
    QString country() const { return m_country; }
    void setCountry(const QString &v) { set(m_country, v); }
    bool passwordVisible() const { return m_passwordVisible; }
    void setPasswordVisible(bool visible);
    bool busy() const { return m_busy; }
    QString errorText() const { return m_errorText.text(); }
    bool codeStep() const { return m_codeStep; }
    bool verifying() const { return m_verifying; }
    int countdown() const { return m_countdown; }
    // "auth.resendCodeWait" with the seconds left, or "auth.resendCode" once a new code may be asked for.
    QString resendLabel() const;
    QString code() const { return m_code; }

    // The register button.
    Q_INVOKABLE void submit();
    // The code boxes report the code after every edit: a shown error goes; six digits start the check.
    Q_INVOKABLE void setCode(const QString &code);
    // The verify button: nothing with fewer than six digits or while a check runs.
    Q_INVOKABLE void verify();
    // The resend button: only once the countdown is over.
    Q_INVOKABLE void resend();
    // Back to the form with everything as typed; the countdown, the boxes and the banner stay.
    Q_INVOKABLE void editEmail();

signals:
    void changed();
    // The boxes are to be emptied (a new code was sent).
    void codeCleared();

private:
    void set(QString &field, const QString &value);
    QCoro::Task<void> registerAccount();
    QCoro::Task<void> checkCode();
    QCoro::Task<void> requestNewCode();
    void startCountdown();

    AuthScreenServices m_services;
    TimerFactory &m_timers;
    std::unique_ptr<AppTimer> m_countdownTimer;

    QString m_name;
    QString m_email;
    QString m_password;
    QString m_confirm;
    QString m_businessName;
    QString m_storeName;
    QString m_country = QStringLiteral("Bangladesh");
    bool m_passwordVisible = false;
    bool m_busy = false;
    ShownText m_errorText;
    bool m_codeStep = false;
    bool m_verifying = false;
    int m_countdown = 0;
    QString m_code;
};

} // namespace tillora
