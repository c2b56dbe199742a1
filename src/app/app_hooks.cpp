#include "app_hooks.h"

#include "core/network/api_client.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/providers/maintenance_provider.h"
#include "core/services/day_summary_prefs.h"
#include "core/sync/outbox_owner.h"
#include "core/sync/sync_engine.h"
#include "core/utils/detached_task.h"

namespace tillora {

void bindSessionHooks(AuthProvider &auth, AppStateProvider &appState, AppDatabase &database, SyncEngine &syncEngine,
                      DaySummaryPrefs &daySummary)
{
    auth.setOnIdentityChange([state = &appState] { state->resetForIdentityChange(); });
    auth.setOnLogin([db = &database, engine = &syncEngine, prefs = &daySummary](QString userId) -> QCoro::Task<void> {
        // The captures live in the hook object, not in this frame: copied before the first
        // suspension, so a hook replaced meanwhile cannot pull them away.
        AppDatabase *const database = db;
        SyncEngine *const sync = engine;
        DaySummaryPrefs *const seen = prefs;
        // Another user's writes are set aside before delivery resumes: they must not go out
        // under the new user's session.
        QCoro::Task<void> claiming = claimOutboxFor(userId, *database);
        co_await std::move(claiming);
        sync->resumeAfterLogin();
        seen->clearSeen();
    });
}

void installClientHooks(HttpClient &client, AuthProvider &auth, MaintenanceProvider &maintenance)
{
    AuthProvider *session = &auth;
    ApiClient::initialize(client, [session] {
        runDetached(session->logout(QStringLiteral("auth.sessionExpired")), QStringLiteral("ApiClient.onUnauthorized"));
    });
    ApiClient::onSecurityPinPrompt = [](SecurityPinReason) -> QCoro::Task<std::optional<QString>> {
        co_return std::nullopt;
    };
    ApiClient::onOrganizationDeactivated = [session](const QString &message) {
        runDetached(session->logout(message), QStringLiteral("ApiClient.onOrganizationDeactivated"));
    };
    // The client hands over (message, custom); the holder takes them the other way round.
    ApiClient::onMaintenance = [holder = &maintenance](const QString &message, bool custom) {
        holder->report(custom, message);
    };
    ApiClient::onOrganizationCountry = [session](const QString &countryCode) { session->checkOrgCountry(countryCode); };
}

void removeClientHooks(HttpClient &client)
{
    ApiClient::initialize(client, {});
    ApiClient::onSecurityPinPrompt = nullptr;
    ApiClient::onOrganizationDeactivated = nullptr;
    ApiClient::onMaintenance = nullptr;
    ApiClient::onOrganizationCountry = nullptr;
}

} // namespace tillora
