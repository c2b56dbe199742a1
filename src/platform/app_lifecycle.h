#pragma once

#include "platform/shared_instance.h"

#include <QObject>

namespace tillora {

// The application's lifecycle as the app needs it: a notification when it comes back to the
// foreground, and every change of its state.
class AppLifecycle : public QObject, public SharedInstance<AppLifecycle> {
    Q_OBJECT
public:
    // The app's states: in front and used (resumed), shown but without the focus (inactive),
    // not shown (hidden), suspended by the system (paused), going away (detached).
    enum class State { Resumed, Inactive, Hidden, Paused, Detached };
    Q_ENUM(State)

    using QObject::QObject;

    // Qt's states: active → resumed, inactive → inactive, hidden → hidden, suspended → paused.
    static State stateFor(Qt::ApplicationState state);

signals:
    void resumed();
    // Each new state (a return to the front also comes as resumed()).
    void stateChanged(tillora::AppLifecycle::State state);
};

// Over QGuiApplication::applicationStateChanged: resumed when the state becomes active after
// any other state (hidden, suspended, or a window that lost the focus); detached when the
// application is about to quit.
class GuiAppLifecycle final : public AppLifecycle {
    Q_OBJECT
public:
    explicit GuiAppLifecycle(QObject *parent = nullptr);

    // Where the platform's state changes arrive (public so that tests can feed states).
    void handleState(Qt::ApplicationState state);

private:
    Qt::ApplicationState m_state;
};

} // namespace tillora
