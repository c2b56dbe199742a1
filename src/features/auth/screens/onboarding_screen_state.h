#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

namespace tillora {

// The welcome page's back request: it asks before the application closes, and closes it only on a yes, through the
// app's one exit request (AppExit). How it asks (the exit confirmation of the back chain) is handed in at start;
// until it is, a back request leaves the page as it is.
class OnboardingScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    using ExitConfirmation = std::function<QCoro::Task<bool>(QObject *context)>;
    using ExitRequest = std::function<void()>;

    explicit OnboardingScreenState(QObject *parent = nullptr) : QObject(parent) {}

    // Tests hand in their own exit too; an empty exit keeps AppExit.
    static void setExitHooks(ExitConfirmation confirm, ExitRequest exit);

    // A back request that did not pop the page. One question at a time.
    Q_INVOKABLE void requestBack(QObject *context);
    bool asking() const { return m_asking; }

private:
    QCoro::Task<void> askToExit(QPointer<QObject> context);
    bool m_asking = false;
};

} // namespace tillora
