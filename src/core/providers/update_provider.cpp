/*
 * Asks the update service for the version status on construction and signals when the answer
 * differs from the one held.
 */
#include "update_provider.h"

#include "platform/error_reporter.h"
#include "platform/shared_instance_impl.h"

#include <QPointer>

namespace tillora {

UpdateProvider::UpdateProvider(UpdateService &service, QObject *parent) : QObject(parent), m_service(service)
{
    checkForUpdate();
}

QCoro::Task<void> UpdateProvider::checkForUpdate()
{
    QPointer<UpdateProvider> self(this);
    try {
        const UpdateStatus status = co_await m_service.checkUpdateStatus();
        // The status starts as UpToDate, so a first answer of UpToDate sends no signal.
        if (!self || status == self->m_status)
            co_return;
        self->m_status = status;
        emit self->statusChanged();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("UpdateProvider.checkForUpdate"));
    }
}

template class SharedInstance<UpdateProvider>;

} // namespace tillora
