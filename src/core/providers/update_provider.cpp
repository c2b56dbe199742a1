#include "update_provider.h"

#include "platform/error_reporter.h"

#include <QJSEngine>
#include <QPointer>

namespace tillora {

namespace {
UpdateProvider *sharedProvider = nullptr;
} // namespace

UpdateProvider::UpdateProvider(UpdateService &service, QObject *parent) : QObject(parent), m_service(service)
{
    checkForUpdate();
}

QCoro::Task<void> UpdateProvider::checkForUpdate()
{
    QPointer<UpdateProvider> self(this);
    try {
        const UpdateStatus status = co_await m_service.checkUpdateStatus();
        if (!self || status == self->m_status)
            co_return;
        self->m_status = status;
        emit self->statusChanged();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("UpdateProvider.checkForUpdate"));
    }
}

UpdateProvider *UpdateProvider::shared()
{
    return sharedProvider;
}

void UpdateProvider::setShared(UpdateProvider *provider)
{
    sharedProvider = provider;
}

UpdateProvider *UpdateProvider::create(QQmlEngine *, QJSEngine *)
{
    if (sharedProvider)
        QJSEngine::setObjectOwnership(sharedProvider, QJSEngine::CppOwnership);
    return sharedProvider;
}

} // namespace tillora
