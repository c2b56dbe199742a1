#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace tillora {

// The welcome page's back request: it asks the back chain's exit question and closes the application only on a
// yes, through the app's one exit request.
class OnboardingScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit OnboardingScreenState(QObject *parent = nullptr) : QObject(parent) {}

    // A back request that did not pop the page. One question at a time.
    Q_INVOKABLE void requestBack(QObject *context);
    bool asking() const { return m_asking; }

private:
    QCoro::Task<void> askToExit(QPointer<QObject> context);
    bool m_asking = false;
};

} // namespace tillora
