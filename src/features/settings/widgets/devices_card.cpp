/*
 * Ends the user's other sessions as one detached coroutine. A tap sets the busy flag, which blocks
 * further taps, and starts the request; a token in the reply goes into the session before the
 * outcome is shown as a toast and the flag is cleared. The card can be destroyed while the
 * coroutine waits, so members are read before the first wait and later reached through a guarded
 * pointer.
 */
#include "devices_card.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/providers/auth_provider.h"
#include "core/widgets/app_toast.h"
#include "features/settings/data/user_settings_api_service.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>

namespace tillora {

DevicesCardState::DevicesCardState(QObject *parent) : QObject(parent) {}

void DevicesCardState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit changed();
}

void DevicesCardState::revoke()
{
    if (m_busy)
        return;
    setBusy(true);
    runDetached(run(), QStringLiteral("DevicesCard.revoke"));
}

QCoro::Task<void> DevicesCardState::run()
{
    QPointer<DevicesCardState> self(this);
    UserSettingsApiService api(m_client ? *m_client : ApiClient::client());
    // Held in a local guarded pointer, so the token can still be applied after the card is gone,
    // and is skipped if the session itself is gone.
    QPointer<AuthProvider> session = m_session ? m_session : QPointer<AuthProvider>(AuthProvider::shared());
    QString failure;
    bool failed = false;
    try {
        QCoro::Task<QString> revoking = api.revokeSessions();
        const QString token = co_await std::move(revoking);
        // Applied whether the card is still shown or not: this device would otherwise be signed out at its next
        // request.
        if (!token.isEmpty() && session) {
            QCoro::Task<void> refreshing = session->refreshToken(token);
            co_await std::move(refreshing);
        }
    } catch (...) {
        failed = true;
        ErrorReporter::report(std::current_exception(), QStringLiteral("DevicesCard.revoke"));
        failure = writeErrorMessage(std::current_exception(),
                                    QCoreApplication::translate("tillora", "settings.revokeFailed"));
    }
    // Tested first, because self becomes null once the card is destroyed.
    if (!self || self->m_viewGone)
        co_return;
    if (failed)
        AppToast::instance().error(failure);
    else
        AppToast::instance().success(QCoreApplication::translate("tillora", "settings.revokeDone"));
    self->setBusy(false);
}

} // namespace tillora
