#include "app_lifecycle.h"

#include <QPointer>

#include <QGuiApplication>

namespace tillora {

namespace {
QPointer<AppLifecycle> sharedLifecycle;
} // namespace

AppLifecycle *AppLifecycle::shared()
{
    return sharedLifecycle;
}

void AppLifecycle::setShared(AppLifecycle *lifecycle)
{
    sharedLifecycle = lifecycle;
}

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

GuiAppLifecycle::GuiAppLifecycle(QObject *parent)
    : AppLifecycle(parent), m_state(qGuiApp ? QGuiApplication::applicationState() : Qt::ApplicationActive)
{
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &GuiAppLifecycle::handleState);
        connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] { emit stateChanged(State::Detached); });
    }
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
