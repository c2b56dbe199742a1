/*
 * Sets up the shared HTTP client's chain and implements its global step. On the way out a request
 * gets the session token and active store; on the way back the country header is reported and
 * errors are sorted by status and code into hooks. A PIN error suspends in onError() while
 * sharedPrompt() joins or opens the single prompt, then the request is sent again through the
 * whole chain. The token and hooks are static state shared by all clients, while the open prompt
 * and the last expired credentials belong to one step.
 */
#include "api_client.h"

#include "api_cache_interceptor.h"
#include "api_cache_manager.h"

#include "core/network/api_base.h"
#include "platform/error_reporter.h"
#include "platform/preferences.h"

namespace tillora {

namespace {

// This name and the store header's must match those ApiCacheManager::generateCacheKey() reads;
// otherwise keys fall back to "no_auth" and "no_store", and answers of different sessions or
// stores would share an entry.
const QByteArray kAuthorizationHeader = "Authorization";
const QByteArray kStoreHeader = "x-store-id";
const QByteArray kPinHeader = "x-security-pin";
const QByteArray kCountryHeader = "x-organization-country";
const QString kActiveStoreKey = QStringLiteral("active_store_id");

// A hook's own failure never changes the outcome of the request that triggered it.
template <typename F> void callHook(const QString &where, F &&call)
{
    try {
        call();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), where);
    }
}

// Matches the exact code; any other text gives nothing, and onError() then passes the error on
// without a prompt.
std::optional<SecurityPinReason> pinReasonFor(const QString &code)
{
    if (code == QLatin1String("SECURITY_PIN_REQUIRED"))
        return SecurityPinReason::Required;
    if (code == QLatin1String("SECURITY_PIN_INVALID"))
        return SecurityPinReason::Invalid;
    if (code == QLatin1String("SECURITY_PIN_NOT_SETUP"))
        return SecurityPinReason::NotSetup;
    return std::nullopt;
}

using ErrorOutcome = std::variant<HttpClientError, ApiResponse>;

} // namespace

// apiBase() is read on the first call only; a later change of the base does not reach the client.
HttpClient &ApiClient::client()
{
    // Lives until exit: the client and its chain are built once.
    static HttpClient *shared = new HttpClient(QUrl(apiBase()));
    return *shared;
}

void ApiClient::initialize(std::function<void()> onUnauthorized)
{
    initialize(client(), std::move(onUnauthorized));
}

void ApiClient::initialize(HttpClient &client, std::function<void()> onUnauthorized)
{
    // Steps are found by type, so a repeated call drops the earlier global step along with its
    // open prompt slot and its memory of expired credentials.
    client.removeInterceptorsIf(
        [](const Interceptor &step) { return dynamic_cast<const ApiGlobalInterceptor *>(&step) != nullptr; });
    client.addInterceptor(std::make_shared<ApiGlobalInterceptor>(client, std::move(onUnauthorized)));
    // Empties the process-wide cache, whichever client was passed in.
    ApiCacheManager::instance().clear();
    // The cache is always the last step.
    client.removeInterceptorsIf(
        [](const Interceptor &step) { return dynamic_cast<const ApiCacheInterceptor *>(&step) != nullptr; });
    // Added after the global step because the cache key is built from the Authorization and store
    // headers that step sets.
    client.addInterceptor(std::make_shared<ApiCacheInterceptor>(ApiCacheManager::instance()));
}

std::optional<QString> &ApiClient::tokenSlot()
{
    static std::optional<QString> token;
    return token;
}

void ApiClient::setSessionToken(std::optional<QString> token)
{
    // Empty text is stored as nothing, so signed out has one form in the slot.
    if (token && token->isEmpty())
        token.reset();
    tokenSlot() = std::move(token);
}

std::optional<QString> ApiClient::sessionToken()
{
    return tokenSlot();
}

// Leaves the client, its chain and the response cache as they are.
void ApiClient::resetForTests()
{
    onSecurityPinPrompt = nullptr;
    onOrganizationDeactivated = nullptr;
    onMaintenance = nullptr;
    onOrganizationCountry = nullptr;
    tokenSlot().reset();
}

ApiGlobalInterceptor::ApiGlobalInterceptor(HttpClient &client, std::function<void()> onUnauthorized)
    : m_client(client), m_onUnauthorized(std::move(onUnauthorized)), m_prompt(std::make_shared<PromptSlot>())
{
}

QCoro::Task<std::optional<ApiResponse>> ApiGlobalInterceptor::onRequest(RequestOptions &options)
{
    // A resend passes here too, with the headers it already has: the current token is set over the
    // old one, while a store header already present is kept, so the repeat stays on the store
    // first asked for.
    const std::optional<QString> token = ApiClient::sessionToken();
    if (token && !token->isEmpty())
        options.headers.set(kAuthorizationHeader, "Bearer " + token->toUtf8());
    if (!options.headers.contains(kStoreHeader)) {
        const std::optional<QString> store = Preferences::shared().getString(kActiveStoreKey);
        if (store && !store->isEmpty())
            options.headers.set(kStoreHeader, store->toUtf8());
    }
    co_return std::nullopt;
}

QCoro::Task<ApiResponse> ApiGlobalInterceptor::onResponse(ApiResponse response)
{
    reportCountry(response.headers);
    co_return response;
}

void ApiGlobalInterceptor::reportCountry(const HttpHeaders &headers) const
{
    const QString country = headers.text(kCountryHeader).trimmed();
    if (country.isEmpty() || !ApiClient::onOrganizationCountry)
        return;
    callHook(QStringLiteral("ApiClient.onOrganizationCountry"), [&] { ApiClient::onOrganizationCountry(country); });
}

QCoro::Task<ErrorOutcome> ApiGlobalInterceptor::onError(HttpClientError error)
{
    // Done before the status is looked at, so every error that has an answer reports its country,
    // whichever branch follows.
    if (error.response())
        reportCountry(error.response()->headers);

    const int status = error.statusCode();
    if (status == 401) {
        // Only a session can expire: a refused sign-in carried no token and logs nobody out.
        // Requests of one session refused side by side end it once.
        const std::optional<QByteArray> carried = error.requestOptions().headers.value(kAuthorizationHeader);
        // Two requests refused with "Bearer a" run the hook once; a later refusal of "Bearer b"
        // runs it again.
        if (m_onUnauthorized && carried && *carried != m_expiredAuthorization) {
            // Noted before the hook runs, so a 401 that arrives from within the hook does not
            // start it a second time.
            m_expiredAuthorization = *carried;
            callHook(QStringLiteral("ApiClient.onUnauthorized"), m_onUnauthorized);
        }
        co_return ErrorOutcome(std::move(error));
    }

    const ApiErrorBody body = ApiErrorBody::from(error);
    // A missing code becomes empty text, which matches none of the branches below.
    const QString code = body.code.value_or(QString());

    if (status == 503 && code == QLatin1String("MAINTENANCE_MODE")) {
        if (ApiClient::onMaintenance) {
            callHook(QStringLiteral("ApiClient.onMaintenance"),
                     [&] { ApiClient::onMaintenance(body.message.value_or(QString()), body.custom); });
        }
        co_return ErrorOutcome(std::move(error));
    }

    if (status == 403 && code == QLatin1String("ORGANIZATION_DEACTIVATED")) {
        if (ApiClient::onOrganizationDeactivated) {
            // A blank message would leave the sign-in screen without a reason.
            const QString message =
                body.message && !body.message->trimmed().isEmpty() ? *body.message : kDeactivatedMessage;
            callHook(QStringLiteral("ApiClient.onOrganizationDeactivated"),
                     [&] { ApiClient::onOrganizationDeactivated(message); });
        }
        co_return ErrorOutcome(std::move(error));
    }

    const std::optional<SecurityPinReason> reason = status == 403 ? pinReasonFor(code) : std::nullopt;
    if (!reason || !ApiClient::onSecurityPinPrompt)
        co_return ErrorOutcome(std::move(error));

    const std::optional<QString> pin = co_await sharedPrompt(*reason);
    // After NotSetup the prompt has only dealt with setting up a PIN, so the first error stands
    // and nothing is resent. The reason tested is this error's own, which may differ from the one
    // the shared prompt was opened with.
    if (!pin || pin->isEmpty() || *reason == SecurityPinReason::NotSetup)
        co_return ErrorOutcome(std::move(error));

    // The same request once more, with the PIN, through the whole chain: a PIN refused again
    // opens a new prompt there, and the resend's outcome replaces the first one.
    RequestOptions resend = error.requestOptions();
    resend.headers.set(kPinHeader, pin->toUtf8());
    std::optional<ApiResponse> answer;
    std::optional<HttpClientError> failure;
    try {
        QCoro::Task<ApiResponse> resending = m_client.request(std::move(resend));
        answer = co_await std::move(resending);
    } catch (const HttpClientError &resendError) {
        // Copied out because the caught error ends with the handler. Exceptions of other types are
        // not caught and leave onError().
        failure = resendError;
    }
    if (answer)
        co_return ErrorOutcome(std::move(*answer));
    co_return ErrorOutcome(std::move(*failure));
}

QCoro::Task<std::optional<QString>> ApiGlobalInterceptor::sharedPrompt(SecurityPinReason reason)
{
    std::shared_ptr<PinAnswer> answer = m_prompt->open;
    if (!answer) {
        answer = std::make_shared<PinAnswer>();
        // Stored before runPrompt() starts, since a prompt that answers at once clears the slot
        // before that call returns; storing it afterwards would leave a finished prompt open.
        m_prompt->open = answer;
        // Not awaited: the task runs on by itself and delivers its result through the completer.
        runPrompt(answer, m_prompt, reason);
    }
    co_return co_await *answer;
}

// Static, with its arguments held by value, because the prompt can outlast the step that opened
// it.
QCoro::Task<void> ApiGlobalInterceptor::runPrompt(std::shared_ptr<PinAnswer> answer, std::weak_ptr<PromptSlot> slot,
                                                  SecurityPinReason reason)
{
    std::optional<QString> pin;
    try {
        // With the hook unset the PIN stays empty, which callers treat as cancelled.
        if (ApiClient::onSecurityPinPrompt)
            pin = co_await ApiClient::onSecurityPinPrompt(reason);
    } catch (...) {
        // A prompt that fails counts as cancelled.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ApiClient.onSecurityPinPrompt"));
        pin.reset();
    }
    // Cleared before anyone resumes, so a PIN error after this prompt opens a new one.
    if (const std::shared_ptr<PromptSlot> open = slot.lock(); open && open->open == answer)
        open->open.reset();
    // Completed even when the slot is gone, or the requests waiting on this prompt would never
    // end.
    answer->complete(std::move(pin));
}

} // namespace tillora
