#pragma once

#include "http_client.h"
#include "response_body.h"
#include "url_encoding.h"

#include "domain/paginated.h"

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

// One page of the paged list at `path`, asked for with `query`, each item read by T::fromJson
// (see Paginated::fromJson; `what` names the endpoint in a failure).
template <typename T>
QCoro::Task<Paginated<T>> readPage(HttpClient &client, QString path, QueryParams query, const char *what)
{
    QCoro::Task<ApiResponse> call = client.get(std::move(path), std::move(query));
    const ApiResponse response = co_await std::move(call);
    co_return Paginated<T>::fromJson(objectBody(response, what), &T::fromJson);
}

} // namespace tillora
