/*
 * Checks the JSON type of a decoded body or list element before converting it, since Qt's
 * toObject() and toArray() would quietly turn a mismatch into an empty value.
 */
#include "response_body.h"

#include "domain/malformed_response.h"

namespace tillora {

QJsonObject objectBody(const ApiResponse &response, const char *what)
{
    if (response.data.isNull() || response.data.isUndefined())
        return {};
    // A body kept as text is a JSON string, so it fails here too.
    if (!response.data.isObject())
        throw MalformedResponseException(QStringLiteral("%1: the answer is not an object").arg(QLatin1String(what)));
    return response.data.toObject();
}

QJsonArray arrayBody(const ApiResponse &response, const char *what)
{
    if (response.data.isNull() || response.data.isUndefined())
        return {};
    if (!response.data.isArray())
        throw MalformedResponseException(QStringLiteral("%1: the answer is not a list").arg(QLatin1String(what)));
    return response.data.toArray();
}

QJsonObject elementObject(const QJsonValue &element, const char *what)
{
    // Unlike a null body, a null element is refused.
    if (!element.isObject())
        throw MalformedResponseException(
            QStringLiteral("%1: an element of the list is not an object").arg(QLatin1String(what)));
    return element.toObject();
}

} // namespace tillora
