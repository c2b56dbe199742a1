#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace tillora {

class UpdateService;

// The update-required screen's one piece of state: whether "Update Now" is running. Owned by
// the screen and released with it.
class UpdateRequiredState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool updating READ updating NOTIFY updatingChanged)

public:
    // The update service of the version gate start-up made (UpdateProvider::shared()).
    explicit UpdateRequiredState(QObject *parent = nullptr);
    // `service` (not owned, may be null: then the action does nothing) must outlive the state.
    explicit UpdateRequiredState(UpdateService *service, QObject *parent = nullptr);

    bool updating() const { return m_updating; }

    // "Update Now": updating while the service's update action runs; then, while the state
    // lives, the flag clears. A failing action is reported, and the flag clears too, so that
    // the button comes back rather than spinning for good. Nothing while updating.
    Q_INVOKABLE void update();
    QCoro::Task<void> handleUpdate();

signals:
    void updatingChanged();

private:
    void setUpdating(bool updating);

    UpdateService *m_service;
    bool m_updating = false;
};

} // namespace tillora
