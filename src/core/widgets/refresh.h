#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

namespace tillora {

// A screen's holder that can load its data again; pull-to-refresh and the refresh button run
// it. refresh() completes when the reload has finished (or throws its failure).
class Refreshable {
public:
    virtual ~Refreshable() = default;
    virtual QCoro::Task<void> refresh() = 0;
};

// A refresh the user asked for: every cached API answer is marked stale first, so that the
// reload really asks the server instead of the response cache, then onRefresh runs.
QCoro::Task<void> refreshFromServer(std::function<QCoro::Task<void>()> onRefresh);
QCoro::Task<void> refreshFromServer(Refreshable &target);

// Runs a user's refresh of `target` for a view (the refresh button, pull-to-refresh): one at a
// time, busy while it runs. A failure is reported and clears busy; nothing reaches the event
// loop. When the runner goes away first (the page was left), the result is dropped.
class RefreshRunner : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A QObject that implements Refreshable; anything else makes run() do nothing.
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    using QObject::QObject;

    QObject *target() const { return m_target; }
    void setTarget(QObject *target);
    bool busy() const { return m_busy; }

    // Nothing while busy.
    Q_INVOKABLE void run();

signals:
    void targetChanged();
    void busyChanged();
    // After every run, successful or not, while the runner still exists.
    void finished();

private:
    QCoro::Task<void> runOnce(Refreshable *target);
    void setBusy(bool busy);

    QPointer<QObject> m_target;
    bool m_busy = false;
};

} // namespace tillora

#define TILLORA_REFRESHABLE_IID "tillora.Refreshable"
Q_DECLARE_INTERFACE(tillora::Refreshable, TILLORA_REFRESHABLE_IID)
