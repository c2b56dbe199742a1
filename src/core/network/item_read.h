#pragma once

#include "http_client.h"
#include "response_body.h"
#include "url_encoding.h"

#include <QCoroTask>

namespace tillora {

// The one record at itemPath(collection, id), read by T::fromJson from an object answer (see
// objectBody; `what` names the endpoint in a failure). `options` say how the cache may answer.
// A refused id ("", "." or "..") fails the task when it is awaited, like any failure of the read.
template <typename T>
QCoro::Task<T> readItem(HttpClient &client, QString collection, QString id, RequestOptions options, const char *what)
{
    const QString path = itemPath(collection, id);
    QCoro::Task<ApiResponse> call = client.get(path, QueryParams(), std::move(options));
    const ApiResponse response = co_await std::move(call);
    co_return T::fromJson(objectBody(response, what));
}

} // namespace tillora
