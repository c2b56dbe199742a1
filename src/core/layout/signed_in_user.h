#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace tillora {

class AuthProvider;

// What the navigation surfaces show of the signed-in user, following the session, and their
// way out.
class SignedInUser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // Role wire values; ["CASHIER"] when nobody is signed in or the user has none.
    Q_PROPERTY(QStringList roles READ roles NOTIFY changed)
    // "staff.<role>" texts joined with " · ", in the language in use.
    Q_PROPERTY(QString rolesText READ rolesText NOTIFY changed)

public:
    // The session defaults to the router's.
    explicit SignedInUser(QObject *parent = nullptr);
    void setSession(AuthProvider *session);

    QString name() const;
    QStringList roles() const;
    QString rolesText() const;

    // Signs out; `loggedOut` follows when this object still exists.
    Q_INVOKABLE void logout();
    QCoro::Task<void> signOut();

signals:
    void changed();
    void loggedOut();

private:
    QPointer<AuthProvider> m_session;
    QMetaObject::Connection m_connection;
};

} // namespace tillora

namespace tillora {

class AppLifecycle;

// The signed-in frame's refreshes: on the first frame the store list and then the user; on
// every return of the app to the front the user. Started, never awaited: the session handles
// their failures.
class SessionRefresh : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
public:
    // The session defaults to the router's, the lifecycle to start-up's.
    explicit SessionRefresh(QObject *parent = nullptr);
    void setSession(AuthProvider *session) { m_session = session; }
    void setLifecycle(AppLifecycle *lifecycle);

    void classBegin() override {}
    void componentComplete() override;
    // What the first frame starts.
    void refreshAfterFirstFrame();

private:
    void refreshUser();

    QPointer<AuthProvider> m_session;
    QMetaObject::Connection m_resumed;
};

} // namespace tillora
