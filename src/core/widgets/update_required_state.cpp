/*
 * Runs the update action one at a time behind a flag: update() starts the coroutine detached, and
 * the coroutine raises the flag, awaits the service and lowers the flag after success or failure.
 */
#include "core/widgets/update_required_state.h"

#include "core/providers/update_provider.h"
#include "core/services/update_service.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QPointer>

namespace tillora {

UpdateRequiredState::UpdateRequiredState(QObject *parent)
    : UpdateRequiredState(UpdateProvider::shared() ? &UpdateProvider::shared()->service() : nullptr, parent)
{
}

UpdateRequiredState::UpdateRequiredState(UpdateService *service, QObject *parent) : QObject(parent), m_service(service)
{
}

void UpdateRequiredState::update()
{
    if (m_updating)
        return;
    runDetached(handleUpdate(), QStringLiteral("UpdateRequiredScreen.update"));
}

QCoro::Task<void> UpdateRequiredState::handleUpdate()
{
    // Checked again because handleUpdate() is public and can be called directly.
    if (m_updating)
        co_return;
    QPointer<UpdateRequiredState> self(this);
    setUpdating(true);
    try {
        if (m_service) {
            QCoro::Task<void> action = m_service->update();
            co_await std::move(action);
        }
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("UpdateRequiredScreen.update"));
    }
    // The state may have been destroyed during the await; `self` is then null and no member may be
    // touched.
    if (self)
        self->setUpdating(false);
}

void UpdateRequiredState::setUpdating(bool updating)
{
    if (m_updating == updating)
        return;
    m_updating = updating;
    emit updatingChanged();
}

} // namespace tillora
