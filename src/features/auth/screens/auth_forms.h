#pragma once

#include "core/network/http_types.h"
#include "core/network/shown_text.h"
#include "domain/json_writer.h"
#include "domain/store_info.h"
#include "domain/user_info.h"

#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <functional>

namespace tillora {

class AuthProvider;
class HttpClient;
class LocationNavigator;

// What the signed-out screens need of the app: the shared client, the session and the router. The app's own by
// default; tests hand in theirs.
struct AuthScreenServices {
    HttpClient *http = nullptr;
    AuthProvider *session = nullptr;
    LocationNavigator *navigator = nullptr;

    static AuthScreenServices shared();
    bool complete() const { return http && session && navigator; }
};

// The e-mail rule of the sign-in and registration forms: one "@", no white space, and a dot with text on both sides
// after the "@", checked on the trimmed text.
bool matchesEmailPattern(const QString &text);
// The e-mail field's own check: "validation.required" when blank, "auth.invalidEmail" when it does not match, else
// empty (texts translated).
QString emailFieldError(const QString &text);

// A successful sign-in or code-check answer: "token" a text, "user" an object, "stores" an array of objects.
struct SignInAnswer {
    QString token;
    UserInfo user;
    QList<StoreInfo> stores;

    // A missing or ill-typed key throws AuthAnswerError; a user or store lacking a required key throws
    // MalformedResponseException.
    static SignInAnswer from(const QJsonValue &data);
};

// An answer of a shape the screens cannot use (shown as "common.error").
class AuthAnswerError : public std::exception {
public:
    const char *what() const noexcept override { return "unexpected sign-in answer"; }
};

// The text a signed-out screen shows for a failure: the server's message or `httpFallbackKey` for an error of the
// shared client, "errors.serverUnreachable" for a malformed user or store, "common.error" for anything else.
QString authFailureText(std::exception_ptr error, const char *httpFallbackKey);

// What became of one request of a signed-out screen.
struct AuthOutcome {
    // The screen closed while the request ran: its late answer and error are dropped.
    bool screenGone = false;
    // Null when the request and the screen's handling of its answer went through.
    std::exception_ptr error;

    bool failed() const { return bool(error); }
    bool httpError() const;
    // The banner text of the failure (see authFailureText).
    QString failureText(const char *httpFallbackKey) const { return authFailureText(error, httpFallbackKey); }
    // The same, written again whenever it is read (a banner that follows a language switch). The key is a literal.
    ShownText failureShown(const char *httpFallbackKey) const;
};

// The screen's handling of a successful answer; it may await (storing the session) and may throw.
using AuthAnswerStep = std::function<QCoro::Task<void>(const ApiResponse &answer)>;

// Posts `body` to `path` through the shared client and, unless `screen` has gone meanwhile, hands the answer to
// `onAnswer` (none: the answer is not read). Never throws: a failure of either step is in the outcome.
QCoro::Task<AuthOutcome> postFromScreen(HttpClient *http, QString path, OrderedJson body, QPointer<QObject> screen,
                                        AuthAnswerStep onAnswer);
QCoro::Task<AuthOutcome> postFromScreen(HttpClient *http, QString path, OrderedJson body, QPointer<QObject> screen);

// The press of a request button: false while `busy` is set (the press does nothing); else the banner goes and
// `busy` is set.
bool beginAuthRequest(bool &busy, ShownText &errorText);
// The end of a request the screen outlived: idle again and, after a failure, its text in the banner.
void endAuthRequest(bool &busy, ShownText &errorText, const AuthOutcome &outcome, const char *httpFallbackKey);

// A request button's whole run after the press: posts like postFromScreen and, when the screen outlived the request,
// ends it like endAuthRequest. False when the screen has gone: nothing of it may be touched then.
QCoro::Task<bool> postAndEndRequest(HttpClient *http, QString path, OrderedJson body, QPointer<QObject> screen,
                                    AuthAnswerStep onAnswer, bool &busy, ShownText &errorText,
                                    const char *httpFallbackKey);

// Stores the session and goes to the landing page of the user's roles (replacing the location). Stops, storing
// nothing more, as soon as `screen` is gone. Throws what storing the session throws.
QCoro::Task<void> completeSignIn(SignInAnswer answer, AuthScreenServices services, QPointer<QObject> screen);

} // namespace tillora

namespace tillora {

// The frame's measures, for the views: the card's width against the width available to the frame, and the
// addresses of the terms and privacy pages behind the footer links.
class AuthFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int kCompactBelow = 600;
    static constexpr int kCardWidth = 440;
    static constexpr int kWideCardWidth = 780;
    static constexpr int kCompactMargin = 16;
    static constexpr int kMargin = 32;

    explicit AuthFrame(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE static bool compact(qreal available) { return available < kCompactBelow; }
    // Full width (less the margins) when compact; else at most 440, or 780 for a wide layout.
    Q_INVOKABLE static qreal cardWidth(qreal available, bool wide);
    // "terms" or "privacy": the page on the product's web site, opened in the external browser. A failure shows
    // nothing.
    Q_INVOKABLE static void openLegalPage(const QString &page);
};

} // namespace tillora
