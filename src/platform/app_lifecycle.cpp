#include "app_lifecycle.h"

#include "platform/shared_instance_impl.h"

#include <QGuiApplication>

namespace tillora {

template class SharedInstance<AppLifecycle>;

AppLifecycle::State AppLifecycle::stateFor(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive: return State::Resumed;
    case Qt::ApplicationInactive: return State::Inactive;
    case Qt::ApplicationHidden: return State::Hidden;
    case Qt::ApplicationSuspended: return State::Paused;
    }
    return State::Inactive;
}

namespace {

// The application, when it is a GUI one. qGuiApp casts whatever instance there is, and a plain
// QCoreApplication (a tool, a test) is no QGuiApplication: it has no states to follow.
QGuiApplication *guiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance());
}

} // namespace

GuiAppLifecycle::GuiAppLifecycle(QObject *parent)
    : AppLifecycle(parent), m_state(guiApplication() ? QGuiApplication::applicationState() : Qt::ApplicationActive)
{
    if (QGuiApplication *app = guiApplication())
        connect(app, &QGuiApplication::applicationStateChanged, this, &GuiAppLifecycle::handleState);
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { emit stateChanged(State::Detached); });
}

void GuiAppLifecycle::handleState(Qt::ApplicationState state)
{
    const Qt::ApplicationState previous = m_state;
    m_state = state;
    if (state == previous)
        return;
    emit stateChanged(stateFor(state));
    if (state == Qt::ApplicationActive)
        emit resumed();
}

} // namespace tillora
