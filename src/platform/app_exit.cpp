#include "app_exit.h"

#include <QCoreApplication>
#include <QJSEngine>

namespace tillora {

namespace {

ExitHandler *installedHandler = nullptr;

void quitEventLoops()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    // exit(), not quit(): quit() is ignored unless the main loop runs, and a request made
    // from inside a nested loop (a modal dialog's) must end that one too.
    QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

} // namespace

void AppExit::requestExit()
{
    if (installedHandler)
        installedHandler->exitApp();
    else
        quitEventLoops();
}

void AppExit::setHandler(ExitHandler *handler)
{
    installedHandler = handler;
}

ExitHandler *AppExit::handler()
{
    return installedHandler;
}

AppExit *AppExit::create(QQmlEngine *, QJSEngine *)
{
    // One forwarder for every engine; it holds no state, the handler is read at each request.
    static AppExit *const forwarder = [] {
        auto *object = new AppExit;
        QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
        return object;
    }();
    return forwarder;
}

} // namespace tillora
