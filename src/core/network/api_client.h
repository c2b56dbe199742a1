#pragma once

#include "http_client.h"
#include "platform/completer.h"

#include <QString>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tillora {

// Why the back-end wants the security PIN.
enum class SecurityPinReason {
    Required, // "SECURITY_PIN_REQUIRED"
    Invalid,  // "SECURITY_PIN_INVALID": the PIN that was sent was wrong
    NotSetup, // "SECURITY_PIN_NOT_SETUP": the user has no PIN yet; the prompt sets one up
};

// Holder of the one shared HTTP client and of the hooks its global step calls.
//
// The session token is not read from the secure store here: the session holder puts its
// in-memory copy in with setSessionToken() whenever it loads, signs in, replaces the token or
// signs out, and every request reads that copy.
class ApiClient {
public:
    // Answers the PIN, or nothing when the user cancelled (or no prompt can be shown).
    using SecurityPinPrompt = std::function<QCoro::Task<std::optional<QString>>(SecurityPinReason)>;

    // The shared client, created on first use with the base of this run (apiBase(): the
    // runner's --api or TILLORA_API_BASE, else the build's),
    // 10 s connect and receive time-outs, no send time-out, "Content-Type: application/json".
    static HttpClient &client();

    // Start-up: appends the global step to the shared client's chain, empties the response
    // cache, removes every cache step and appends a new one, so that it is last. Calling it
    // again replaces both steps instead of running them twice.
    static void initialize(std::function<void()> onUnauthorized);
    // The same for another client (tests use one per back-end).
    static void initialize(HttpClient &client, std::function<void()> onUnauthorized);

    // The session's token as the session holder keeps it; empty or nothing: signed out.
    static void setSessionToken(std::optional<QString> token);
    static std::optional<QString> sessionToken();

    // Hooks of the global step; each is skipped while unset. Start-up sets them.
    static inline SecurityPinPrompt onSecurityPinPrompt;
    static inline std::function<void(const QString &message)> onOrganizationDeactivated;
    static inline std::function<void(const QString &message, bool custom)> onMaintenance;
    static inline std::function<void(const QString &countryCode)> onOrganizationCountry;

    // Clears the four hooks and the token (tests).
    static void resetForTests();

private:
    static std::optional<QString> &tokenSlot();
};

// The step every request, answer and error passes, for every caller alike: adds the bearer
// token and the active store, reacts to an expired session, maintenance, a deactivated
// organisation and the organisation's country, and asks for the security PIN and sends the
// request once more with it.
class ApiGlobalInterceptor final : public Interceptor {
public:
    static inline const QString kDeactivatedMessage = QStringLiteral("Your organization has been deactivated.");

    // Resends go through `client`, the whole chain again.
    ApiGlobalInterceptor(HttpClient &client, std::function<void()> onUnauthorized);

    QCoro::Task<std::optional<ApiResponse>> onRequest(RequestOptions &options) override;
    QCoro::Task<ApiResponse> onResponse(ApiResponse response) override;
    QCoro::Task<std::variant<HttpClientError, ApiResponse>> onError(HttpClientError error) override;

    // Whether a PIN prompt is open.
    bool hasPendingPrompt() const { return m_prompt->open != nullptr; }

private:
    using PinAnswer = Completer<std::optional<QString>>;
    // The open prompt, shared by every PIN error that arrives while it is open. The prompt
    // task clears it through a weak reference, so replacing this step mid-prompt is safe.
    struct PromptSlot {
        std::shared_ptr<PinAnswer> open;
    };

    void reportCountry(const HttpHeaders &headers) const;
    QCoro::Task<std::optional<QString>> sharedPrompt(SecurityPinReason reason);
    static QCoro::Task<void> runPrompt(std::shared_ptr<PinAnswer> answer, std::weak_ptr<PromptSlot> slot,
                                       SecurityPinReason reason);

    HttpClient &m_client;
    std::function<void()> m_onUnauthorized;
    // The credentials whose 401 already ran the hook.
    QByteArray m_expiredAuthorization;
    std::shared_ptr<PromptSlot> m_prompt;
};

} // namespace tillora
