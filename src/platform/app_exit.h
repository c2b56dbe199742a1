#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tillora {

// Whatever closes the application on this platform.
class ExitHandler {
public:
    virtual ~ExitHandler() = default;
    virtual void exitApp() = 0;
};

// The app's one request to close the application: the update-required screen's "Exit App",
// the back chain's confirmed exit and Qt.quit() of a view all come here. QML reaches it as
// the singleton "AppExit" (AppExit.request()), C++ as AppExit::requestExit().
//
// Without an installed handler the request ends every running event loop on the next turn,
// so the tap or key that asked finishes its own handler first. Tests install a double.
class AppExit final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    Q_INVOKABLE void request() { requestExit(); }

    static void requestExit();
    // Not owned; null restores the default.
    static void setHandler(ExitHandler *handler);
    static ExitHandler *handler();

    static AppExit *create(QQmlEngine *, QJSEngine *);

private:
    using QObject::QObject;
};

} // namespace tillora
