#pragma once

#include <functional>

class QObject;

namespace tillora {

class AppDatabase;
class AppStateProvider;
class AuthProvider;
class DaySummaryPrefs;
class HttpClient;
class MaintenanceProvider;
class SyncEngine;

// The session's hooks. An identity change (every sign-in and sign-out) pauses outbox delivery
// and resets the application state. A sign-in completes only after three steps, each awaited before the next: the local
// database is made the new user's (another user's undelivered writes are set aside first),
// outbox delivery resumes, and the day-summary prompts are reset. Every object must outlive
// the session's use of the hooks.
void bindSessionHooks(AuthProvider &auth, AppStateProvider &appState, AppDatabase &database, SyncEngine &syncEngine,
                      DaySummaryPrefs &daySummary);

// Outbox delivery follows the session: nothing is sent before the stored session has been
// read, and nothing while signed out. Once it is read, the engine starts; a restored session
// resumes delivery at once (its outbox owner was settled when it signed in). Sign-ins resume
// it through the login hook, sign-outs pause it through the identity hook.
void startDeliveryWithSession(AuthProvider &auth, SyncEngine &syncEngine);

// The hooks of the shared client's global step, installed on `client` (ApiClient::client() in
// the app): an expired session (401) signs out with "auth.sessionExpired"; a deactivated
// organisation signs out with the back-end's message; maintenance reaches the maintenance
// holder; the organisation's country is checked against the session's. A refusal for want of
// the security PIN opens the PIN dialog over the view `rootView` answers (a set-up goes through
// `client` and updates `auth`); while it answers null, or without it, there is no PIN and the
// refusal stands.
void installClientHooks(HttpClient &client, AuthProvider &auth, MaintenanceProvider &maintenance);
void installClientHooks(HttpClient &client, AuthProvider &auth, MaintenanceProvider &maintenance,
                        std::function<QObject *()> rootView);

// Unsets every hook installClientHooks set on `client`.
void removeClientHooks(HttpClient &client);

// The questions asked before leaving (the back chain's discard and exit questions, and the
// welcome page's exit question) are put to the user with the app's confirmation dialog, in the
// window of the view that asks, with the texts in the current language. The welcome page
// closes the app, through AppExit, only on a yes; so does the back chain.
void installConfirmationHooks();

// Unsets them: every question answers "no" again without asking.
void removeConfirmationHooks();

// The sale screen's discount limit: every limit loader asks the server for the signed-in user's
// own cap (GET "/users/me/discount-limit" through `client`, which must outlive the loaders). Until
// this is installed a limited user keeps the role's default. removeDiscountLimitSource undoes it.
void installDiscountLimitSource(HttpClient &client);
void removeDiscountLimitSource();

} // namespace tillora
