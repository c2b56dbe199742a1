#pragma once

#include "core/services/update_service.h"
#include "platform/shared_instance.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The version gate: while an update is required the root view shows the update-required
// screen instead of the app. It asks the update service once, on construction.
class UpdateProvider final : public QObject, public SharedInstance<UpdateProvider> {
    Q_OBJECT
    Q_PROPERTY(bool updateRequired READ updateRequired NOTIFY statusChanged)
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit UpdateProvider(UpdateService &service, QObject *parent = nullptr);

    UpdateStatus status() const { return m_status; }
    UpdateService &service() const { return m_service; }
    bool updateRequired() const { return m_status == UpdateStatus::UpdateRequired; }

    // Asks the service and holds a different answer. A failing check leaves the status as it
    // is and is reported.
    QCoro::Task<void> checkForUpdate();

signals:
    void statusChanged();

private:
    UpdateService &m_service;
    UpdateStatus m_status = UpdateStatus::UpToDate;
};

} // namespace tillora
