/*
 * Holds what the signed-out forms share: checking an email, posting a form, reading the sign-in
 * answer and wording a failure. beginAuthRequest() sets the busy flag, and postAndEndRequest()
 * posts, runs the answer step and clears the flag again. Since a user can leave while a request
 * runs, the screen travels as a QPointer and is tested again after waiting. The end of the file
 * sizes the form card and opens the legal pages.
 */
#include "auth_forms.h"

#include "core/network/api_client.h"
#include "core/network/error_text.h"
#include "core/network/http_client.h"
#include "core/network/http_types.h"
#include "core/providers/auth_provider.h"
#include "core/router/navigator.h"
#include "core/router/route_access.h"
#include "core/services/build_info.h"
#include "platform/detached_task.h"
#include "platform/url_launcher.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>

namespace tillora {

AuthScreenServices AuthScreenServices::shared()
{
    return {&ApiClient::client(), AuthProvider::shared(), Navigator::shared()};
}

bool matchesEmailPattern(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    return pattern.match(text.trimmed()).hasMatch();
}

QString emailFieldError(const QString &text)
{
    // Tested before the pattern, so a blank field is reported as required rather than invalid. An
    // empty result means no error.
    if (text.trimmed().isEmpty())
        return QCoreApplication::translate("", "validation.required");
    if (!matchesEmailPattern(text))
        return QCoreApplication::translate("", "auth.invalidEmail");
    return {};
}

SignInAnswer SignInAnswer::from(const QJsonValue &data)
{
    const QJsonObject body = data.toObject();
    const QJsonValue token = body.value(QStringLiteral("token"));
    const QJsonValue user = body.value(QStringLiteral("user"));
    const QJsonValue stores = body.value(QStringLiteral("stores"));
    // Qt's JSON conversions turn a wrong type into an empty value without complaint, so the types
    // are checked before use. An empty token string or an empty store list still passes.
    if (!data.isObject() || !token.isString() || !user.isObject() || !stores.isArray())
        throw AuthAnswerError();
    SignInAnswer answer;
    answer.token = token.toString();
    answer.user = UserInfo::fromJson(user.toObject());
    for (const QJsonValue &store : stores.toArray()) {
        // One entry of the wrong type rejects the whole answer instead of dropping that store.
        if (!store.isObject())
            throw AuthAnswerError();
        answer.stores.append(StoreInfo::fromJson(store.toObject()));
    }
    return answer;
}

// Rethrows the stored error to learn its type. HTTP errors fall back to the caller's key, the rest
// to "common.error". The pointer must not be null, since rethrowing null is undefined.
QString authFailureText(std::exception_ptr error, const char *httpFallbackKey)
{
    try {
        std::rethrow_exception(error);
    } catch (const HttpClientError &http) {
        return writeErrorMessage(http, QCoreApplication::translate("", httpFallbackKey));
    } catch (const std::exception &other) {
        return writeErrorMessage(other, QCoreApplication::translate("", "common.error"));
    } catch (...) {
    }
    return QCoreApplication::translate("", "common.error");
}

bool AuthOutcome::httpError() const
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const HttpClientError &) {
        return true;
    } catch (...) {
    }
    return false;
}

ShownText AuthOutcome::failureShown(const char *httpFallbackKey) const
{
    // The lambda keeps its own copy of the exception but only the pointer to the key, so pass a
    // string literal or something that lives as long.
    return ShownText::written([error = error, httpFallbackKey] { return authFailureText(error, httpFallbackKey); });
}

// Failures of the request and of the answer step both end up in outcome.error instead of being
// thrown. Path, body and screen are taken by value because the coroutine outlives the call's
// temporaries.
QCoro::Task<AuthOutcome> postFromScreen(HttpClient *http, QString path, OrderedJson body, QPointer<QObject> screen,
                                        AuthAnswerStep onAnswer)
{
    AuthOutcome outcome;
    try {
        QCoro::Task<ApiResponse> request = http->post(std::move(path), std::move(body));
        const ApiResponse response = co_await request;
        // The screen may have been destroyed during the wait; its answer step is then skipped.
        if (screen && onAnswer) {
            QCoro::Task<void> handled = onAnswer(response);
            co_await handled;
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    // Read after the answer step, which may itself have led away from the screen.
    outcome.screenGone = !screen;
    co_return outcome;
}

QCoro::Task<AuthOutcome> postFromScreen(HttpClient *http, QString path, OrderedJson body, QPointer<QObject> screen)
{
    QCoro::Task<AuthOutcome> run = postFromScreen(http, std::move(path), std::move(body), std::move(screen), {});
    co_return co_await run;
}

// False means a request is already running; its flag and error text stay untouched, so a second
// tap sends nothing.
bool beginAuthRequest(bool &busy, ShownText &errorText)
{
    if (busy)
        return false;
    errorText.clear();
    busy = true;
    return true;
}

void endAuthRequest(bool &busy, ShownText &errorText, const AuthOutcome &outcome, const char *httpFallbackKey)
{
    busy = false;
    if (outcome.failed())
        errorText = outcome.failureShown(httpFallbackKey);
}

// busy and errorText are references and must live as long as the screen. After a false result the
// caller must not touch its own members either.
QCoro::Task<bool> postAndEndRequest(HttpClient *http, QString path, OrderedJson body, QPointer<QObject> screen,
                                    AuthAnswerStep onAnswer, bool &busy, ShownText &errorText,
                                    const char *httpFallbackKey)
{
    QCoro::Task<AuthOutcome> request =
        postFromScreen(http, std::move(path), std::move(body), std::move(screen), std::move(onAnswer));
    const AuthOutcome outcome = co_await request;
    // Has to come before endAuthRequest(), which writes through those references.
    if (outcome.screenGone)
        co_return false;
    endAuthRequest(busy, errorText, outcome, httpFallbackKey);
    co_return true;
}

// A screen gone at the start leaves the session unstored. If it goes while setAuth() runs, that
// call still finishes but no navigation follows, so the user is not pulled away from where they
// went.
QCoro::Task<void> completeSignIn(SignInAnswer answer, AuthScreenServices services, QPointer<QObject> screen)
{
    if (!screen)
        co_return;
    QStringList roles;
    for (Role role : answer.user.roles)
        roles.append(roleWire(role));
    QCoro::Task<void> stored = services.session->setAuth(answer.token, answer.user, answer.stores);
    co_await stored;
    if (!screen)
        co_return;
    services.navigator->go(landingPathForRole(roles));
}

} // namespace tillora

namespace tillora {

namespace {

QCoro::Task<void> openPage(UrlLauncher *launcher, QUrl page)
{
    QCoro::Task<bool> opened = launcher->launch(page, UrlLauncher::Mode::ExternalApplication);
    co_await opened; // the answer is not shown
}

} // namespace

// A compact card fills the width less both margins, never below 0, and ignores wide. Otherwise the
// card stops at its fixed width and shrinks only when the space less both margins is smaller.
qreal AuthFrame::cardWidth(qreal available, bool wide)
{
    if (compact(available))
        return qMax<qreal>(0, available - 2 * kCompactMargin);
    return qMin<qreal>(wide ? kWideCardWidth : kCardWidth, available - 2 * kMargin);
}

// Any value other than "privacy" opens the terms. The launch runs detached, so this returns
// without waiting for it.
void AuthFrame::openLegalPage(const QString &page)
{
    const QString path = page == QStringLiteral("privacy") ? QStringLiteral("/privacy-policy")
                                                           : QStringLiteral("/terms-of-service");
    UrlLauncher *launcher = UrlLauncher::shared();
    if (!launcher)
        return; // nothing on this platform opens pages; a failure shows nothing
    runDetached(openPage(launcher, QUrl(configuredWebSite() + path)), QStringLiteral("AuthFrame.openLegalPage"));
}

} // namespace tillora
