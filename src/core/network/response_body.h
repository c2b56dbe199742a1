#pragma once

#include "http_types.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace tillora {

// The decoded body of an answer in the shape its endpoint promises. An empty (null) body reads
// as {} or [], so the record's defaults apply; a body of another JSON type fails with
// MalformedResponseException naming `what` (the endpoint).
QJsonObject objectBody(const ApiResponse &response, const char *what);
QJsonArray arrayBody(const ApiResponse &response, const char *what);

// Every element of a list answer read by T::fromJson, in server order; an element that is not
// an object fails the whole answer.
template <typename T> QList<T> recordsOf(const QJsonArray &array, const char *what);

// The element check behind recordsOf, for readers that take something other than T::fromJson.
QJsonObject elementObject(const QJsonValue &element, const char *what);

template <typename T> QList<T> recordsOf(const QJsonArray &array, const char *what)
{
    QList<T> out;
    out.reserve(array.size());
    for (const QJsonValue &element : array)
        out.append(T::fromJson(elementObject(element, what)));
    return out;
}

} // namespace tillora
