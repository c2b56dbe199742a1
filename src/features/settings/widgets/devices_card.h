#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace tillora {

class AuthProvider;
class HttpClient;

// Signs the user out on every other device with one tap. The server ends the other sessions and may issue this device
// a replacement token: that token is always put into the session (the old one may no longer be accepted), also when
// the card was closed meanwhile; only the toast and the busy flag wait for the card.
class DevicesCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    explicit DevicesCardState(QObject *parent = nullptr);

    // The shared client and the session start-up made, unless a test gave others first.
    void setClient(HttpClient &client) { m_client = &client; }
    void setSession(AuthProvider *session) { m_session = session; }

    bool busy() const { return m_busy; }
    // Nothing while busy; no confirmation.
    Q_INVOKABLE void revoke();
    Q_INVOKABLE void viewGone() { m_viewGone = true; }

signals:
    void changed();

private:
    QCoro::Task<void> run();
    void setBusy(bool busy);

    HttpClient *m_client = nullptr;
    QPointer<AuthProvider> m_session;
    bool m_busy = false;
    bool m_viewGone = false;
};

} // namespace tillora
