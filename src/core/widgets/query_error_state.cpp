/*
 * Carries a load failure from C++ through QML and turns it into what the error view shows. A
 * std::exception_ptr is wrapped in a QVariant, handed to QueryErrorInfo and unwrapped again
 * whenever the text or the offline flag is read. Neither result is cached: both are worked out on
 * demand from the stored message and error, so changed() is what makes bindings read them again.
 */
#include "query_error_state.h"

#include "core/network/error_text.h"
#include "core/network/http_types.h"
#include "domain/malformed_response.h"

namespace tillora {

QVariant QueryError::wrap(std::exception_ptr error)
{
    return QVariant::fromValue(QueryError{std::move(error)});
}

std::exception_ptr QueryError::unwrap(const QVariant &value)
{
    // The exact type is compared, so an empty QVariant or one holding a string gives null instead
    // of a conversion.
    if (value.metaType() != QMetaType::fromType<QueryError>())
        return nullptr;
    return value.value<QueryError>().error;
}

QString queryErrorText(const QString &message, std::exception_ptr error)
{
    if (!message.isEmpty())
        return message;
    const QString fallback = QObject::tr("common.error");
    return error ? writeErrorMessage(error, fallback) : fallback;
}

bool isNetworkFailure(const QString &message, std::exception_ptr error)
{
    if (!message.isEmpty() || !error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const HttpClientError &http) {
        // An answer from the server proves it was reached, so its kind no longer matters:
        // ReceiveTimeout without a response gives true, with one false.
        if (http.hasResponse())
            return false;
        switch (http.kind()) {
        case HttpErrorKind::ConnectionTimeout:
        case HttpErrorKind::SendTimeout:
        case HttpErrorKind::ReceiveTimeout:
        case HttpErrorKind::ConnectionError:
        case HttpErrorKind::Unknown: return true;
        case HttpErrorKind::BadCertificate:
        case HttpErrorKind::BadResponse:
        case HttpErrorKind::TooLarge:
        case HttpErrorKind::Cancelled: return false;
        }
        return false;
    } catch (...) {
        // A malformed answer, or any other failure: told as an error, never as offline.
        return false;
    }
}

void QueryErrorInfo::setMessage(const QString &message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit changed();
}

void QueryErrorInfo::setError(const QVariant &error)
{
    // Pointers are compared, not texts: the same failure thrown twice counts as a change, while
    // two values that both unwrap to null do not.
    const bool same = QueryError::unwrap(m_error) == QueryError::unwrap(error);
    m_error = error;
    if (!same)
        emit changed();
}

QString QueryErrorInfo::text() const
{
    return queryErrorText(m_message, QueryError::unwrap(m_error));
}

bool QueryErrorInfo::networkFailure() const
{
    return isNetworkFailure(m_message, QueryError::unwrap(m_error));
}

} // namespace tillora
