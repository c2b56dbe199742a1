/*
 * Turns an exception from a failed operation into the text to show the user. The type decides
 * first: HTTP errors go through textFor(), malformed answers and full storage have fixed texts,
 * and the rest gets the caller's fallback. The public functions are noexcept, so failures while
 * reading an error body are caught and turned into a plain result.
 */
#include "error_text.h"

#include "core/db/sqlite_connection.h"
#include "domain/malformed_response.h"
#include "http_types.h"
#include "platform/secure_store.h"

#include <QObject>

namespace tillora {

namespace {

QString noInternet()
{
    return QObject::tr("errors.noInternet");
}
QString serverUnreachable()
{
    return QObject::tr("errors.serverUnreachable");
}

bool isTimeoutOrConnection(HttpErrorKind kind)
{
    return kind == HttpErrorKind::ConnectionTimeout || kind == HttpErrorKind::SendTimeout ||
           kind == HttpErrorKind::ReceiveTimeout || kind == HttpErrorKind::ConnectionError;
}

QString textFor(const HttpClientError &error, const QString &fallback)
{
    const HttpErrorKind kind = error.kind();
    // Only for errors without an answer; an Unknown error that has one goes on to the checks
    // below.
    if (!error.hasResponse() && (isTimeoutOrConnection(kind) || kind == HttpErrorKind::Unknown))
        return noInternet();
    // Must precede the body's message: a maintenance text is shown only when marked custom, while
    // the block below would show it regardless.
    if (isMaintenanceError(error))
        return maintenanceMessageFrom(error);
    const ApiErrorBody body = ApiErrorBody::from(error);
    if (body.message) {
        const QString message = body.message->trimmed();
        if (!message.isEmpty())
            return message;
    }
    switch (kind) {
    // Without a usable message, a 500 gives the unreachable text and a 422 gives the fallback.
    case HttpErrorKind::BadResponse: return error.statusCode() >= 500 ? serverUnreachable() : fallback;
    case HttpErrorKind::TooLarge: return QObject::tr("errors.answerTooLarge");
    case HttpErrorKind::ConnectionTimeout:
    case HttpErrorKind::SendTimeout:
    case HttpErrorKind::ReceiveTimeout:
    case HttpErrorKind::ConnectionError: return serverUnreachable();
    case HttpErrorKind::BadCertificate:
    case HttpErrorKind::Cancelled:
    case HttpErrorKind::Unknown: break;
    }
    return fallback;
}

} // namespace

QString writeErrorMessage(const std::exception &error, const QString &fallback) noexcept
{
    try {
        if (const auto *http = dynamic_cast<const HttpClientError *>(&error))
            return textFor(*http, fallback);
        // The server did answer here, but unusably, so it gets the same text as a 5xx without a
        // message.
        if (dynamic_cast<const MalformedResponseException *>(&error))
            return serverUnreachable();
        if (isStorageFull(error))
            return QObject::tr("common.storageFull");
        return fallback;
    } catch (...) {
        return fallback;
    }
}

QString writeErrorMessage(std::exception_ptr error, const QString &fallback) noexcept
{
    // Rethrowing a null pointer is not allowed, so it is answered first.
    if (!error)
        return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return writeErrorMessage(e, fallback);
    } catch (...) {
        return fallback;
    }
}

bool isStorageFull(const std::exception &error) noexcept
{
    // A database error decides by itself and never reaches the secure store test.
    if (const auto *database = dynamic_cast<const DatabaseError *>(&error))
        return database->isStorageFull();
    return dynamic_cast<const SecureStoreFull *>(&error) != nullptr;
}

bool isMaintenanceError(const std::exception &error) noexcept
{
    const auto *http = dynamic_cast<const HttpClientError *>(&error);
    if (!http || http->statusCode() != 503)
        return false;
    try {
        // A 503 without this code is an ordinary server failure; a missing code compares unequal.
        return ApiErrorBody::from(*http).code == QStringLiteral("MAINTENANCE_MODE");
    } catch (...) {
        return false;
    }
}

QString maintenanceMessageFrom(const std::exception &error) noexcept
{
    const auto *http = dynamic_cast<const HttpClientError *>(&error);
    try {
        const ApiErrorBody body = http ? ApiErrorBody::from(*http) : ApiErrorBody{};
        return resolveMaintenanceMessage(body.custom, body.message.value_or(QString()));
    } catch (...) {
        // A body that cannot be read gives the standard text.
        return resolveMaintenanceMessage(false, QString());
    }
}

QString resolveMaintenanceMessage(bool custom, const QString &message) noexcept
{
    // Custom with " Back at 10 " gives "Back at 10"; the same text not marked custom, or a custom
    // text of blanks, gives the standard one.
    const QString trimmed = message.trimmed();
    if (custom && !trimmed.isEmpty())
        return trimmed;
    return QObject::tr("maintenance.message");
}

} // namespace tillora
