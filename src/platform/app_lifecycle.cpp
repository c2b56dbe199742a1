#include "app_lifecycle.h"

#include <QGuiApplication>

namespace tillora {

GuiAppLifecycle::GuiAppLifecycle(QObject *parent)
    : AppLifecycle(parent), m_state(qGuiApp ? QGuiApplication::applicationState() : Qt::ApplicationActive)
{
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &GuiAppLifecycle::handleState);
}

void GuiAppLifecycle::handleState(Qt::ApplicationState state)
{
    const bool wasActive = m_state == Qt::ApplicationActive;
    m_state = state;
    if (state == Qt::ApplicationActive && !wasActive)
        emit resumed();
}

} // namespace tillora
