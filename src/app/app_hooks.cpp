#include "app_hooks.h"

#include "core/network/api_client.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/auth_provider.h"
#include "core/providers/maintenance_provider.h"
#include "core/services/day_summary_prefs.h"
#include "core/sync/outbox_owner.h"
#include "core/sync/sync_engine.h"
#include "core/layout/back_chain.h"
#include "platform/detached_task.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/security_pin_modal.h"
#include "features/pos/widgets/discount_draft.h"
#include "features/settings/data/user_settings_api_service.h"

#include <QCoreApplication>
#include <QPointer>

#include <functional>
#include <memory>

namespace tillora {

namespace {

QString translated(const QString &key)
{
    return QCoreApplication::translate("", key.toUtf8().constData());
}

QCoro::Task<bool> askWithDialog(QPointer<QObject> context, ConfirmationRequest request)
{
    // The asking view is gone: there is nobody to answer, and leaving stays the exception.
    if (!context)
        co_return false;
    ConfirmationDialogState::Options options;
    options.title = translated(request.titleKey);
    options.message = translated(request.messageKey);
    options.confirmText = translated(request.confirmKey);
    if (!request.cancelKey.isEmpty())
        options.cancelText = translated(request.cancelKey);
    options.variant = request.destructive ? ConfirmationDialogState::Variant::Destructive
                                          : ConfirmationDialogState::Variant::Normal;
    options.icon = char32_t(request.icon);
    QCoro::Task<bool> shown = showConfirmationDialog(context.data(), std::move(options));
    co_return co_await std::move(shown);
}

} // namespace

void bindSessionHooks(AuthProvider &auth, AppStateProvider &appState, AppDatabase &database, SyncEngine &syncEngine,
                      DaySummaryPrefs &daySummary)
{
    auth.setOnIdentityChange([state = &appState, engine = &syncEngine] {
        // Nothing goes out between sessions: a sign-out has no token to send, and a sign-in
        // must set another user's writes aside before delivery resumes.
        engine->pauseUntilLogin();
        state->resetForIdentityChange();
    });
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

void startDeliveryWithSession(AuthProvider &auth, SyncEngine &syncEngine)
{
    syncEngine.pauseUntilLogin();
    // Once, when the stored session has been read (whatever the credential store's speed).
    auto loaded = std::make_shared<QMetaObject::Connection>();
    auto begin = [session = &auth, engine = &syncEngine, loaded] {
        if (!session->isLoaded())
            return;
        AuthProvider *const held = session;
        SyncEngine *const delivery = engine;
        QObject::disconnect(*loaded); // may release this lambda: only the locals are used below
        delivery->start();
        // A session restored from the last run resumes as a sign-in does. The outbox already
        // belongs to this user: it was claimed at the sign-in that stored the session.
        if (held->token())
            delivery->resumeAfterLogin();
    };
    *loaded = QObject::connect(&auth, &AuthProvider::changed, &syncEngine, begin);
    begin();
}

namespace {

// The PIN dialog's set-up request, through the settings feature's client. A plain coroutine: its arguments are
// copied into its frame, so nothing of the caller has to outlive the request.
QCoro::Task<void> setUpSecurityPin(HttpClient *client, QString pin, QString currentPassword)
{
    UserSettingsApiService service(*client);
    QCoro::Task<void> posting = service.setSecurityPin(pin, currentPassword);
    co_await std::move(posting);
}

// Asks for the PIN over the root view; without one (not built yet, or gone) nothing is opened and there is no PIN.
// A plain coroutine of its own, not the hook's lambda: the hook may be replaced while the dialog is open.
QCoro::Task<std::optional<QString>> askOverRootView(std::function<QObject *()> rootView, SecurityPinReason reason,
                                                   HttpClient *client, QPointer<AuthProvider> session)
{
    QObject *context = rootView ? rootView() : nullptr;
    if (!context)
        co_return std::nullopt;
    SecurityPinSetup setup = [client](QString pin, QString currentPassword) {
        return setUpSecurityPin(client, std::move(pin), std::move(currentPassword));
    };
    QCoro::Task<std::optional<QString>> asking =
        showSecurityPinModal(context, reason, std::move(setup), session.data());
    std::optional<QString> pin = co_await std::move(asking);
    co_return pin;
}

} // namespace

void installClientHooks(HttpClient &client, AuthProvider &auth, MaintenanceProvider &maintenance)
{
    installClientHooks(client, auth, maintenance, {});
}

void installClientHooks(HttpClient &client, AuthProvider &auth, MaintenanceProvider &maintenance,
                        std::function<QObject *()> rootView)
{
    AuthProvider *session = &auth;
    ApiClient::initialize(client, [session] {
        runDetached(session->logout(QStringLiteral("auth.sessionExpired")), QStringLiteral("ApiClient.onUnauthorized"));
    });
    ApiClient::onSecurityPinPrompt = [rootView = std::move(rootView), http = &client,
                                      session](SecurityPinReason reason) {
        return askOverRootView(rootView, reason, http, QPointer<AuthProvider>(session));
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

void installConfirmationHooks()
{
    // The back chain and the welcome page ask through it; both close through the back chain's exit (AppExit).
    setConfirmationPresenter(&askWithDialog);
}

void removeConfirmationHooks()
{
    setConfirmationPresenter({});
}

namespace {

QCoro::Task<int> readOwnDiscountLimit(HttpClient &client)
{
    UserSettingsApiService api(client);
    QCoro::Task<DiscountLimit> reading = api.getDiscountLimit();
    const DiscountLimit limit = co_await std::move(reading);
    co_return limit.myLimitPercent;
}

} // namespace

void installDiscountLimitSource(HttpClient &client)
{
    DiscountLimitLoader::setSharedSource([&client] { return readOwnDiscountLimit(client); });
}

void removeDiscountLimitSource()
{
    DiscountLimitLoader::setSharedSource({});
}

} // namespace tillora
