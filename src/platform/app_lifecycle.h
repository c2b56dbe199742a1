#pragma once

#include <QObject>

namespace tillora {

// The application's lifecycle as the app needs it: a notification when it comes back to the
// foreground.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void resumed();
};

// Over QGuiApplication::applicationStateChanged: resumed when the state becomes active after
// any other state (hidden, suspended, or a window that lost the focus).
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
