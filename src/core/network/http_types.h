#pragma once

#include "url_encoding.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace tillora {

class InFlightRecord;
class ResponseStream;

// Header fields in the order they were set; names compare without regard to case.
class HttpHeaders {
public:
    using Field = QPair<QByteArray, QByteArray>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    bool contains(const QByteArray &name) const;
    // The first value of the name, or nothing.
    std::optional<QByteArray> value(const QByteArray &name) const;
    // The value as text; empty when absent.
    QString text(const QByteArray &name) const;
    // Replaces every field of the name by one (kept at the first one's place).
    void set(const QByteArray &name, const QByteArray &value);
    void append(const QByteArray &name, const QByteArray &value);
    void remove(const QByteArray &name);
    const QList<Field> &fields() const { return m_fields; }
    bool isEmpty() const { return m_fields.isEmpty(); }

private:
    QList<Field> m_fields;
};

// Values a caller gives the response cache for one request, and the flags the cache sets on
// the answers it produces (callers may ignore them).
struct RequestExtra {
    // The cache does nothing for this request.
    bool noCache = false;
    // No lookup and no waiting on an identical request; the answer is still stored.
    bool refresh = false;
    // Freshness limit of the lookup; 120 s when not given.
    std::optional<std::chrono::milliseconds> staleTime;

    bool isFromCache = false;
    bool isFromExpiredCache = false;
    bool isCoalesced = false;

    // Written by the response cache for its own use: the key, the request's store, and the
    // in-flight record this request completes. A resend copies them, so its outcome is the
    // outcome of the first request.
    QString cacheKey;
    std::optional<QString> cacheStoreId;
    std::shared_ptr<InFlightRecord> cacheRecord;
};

enum class ResponseType {
    Json,   // the body is read whole and decoded
    Stream, // the answer arrives as a byte stream (ApiResponse::stream)
};

// Lets a caller abort its request, also while an answer is being streamed. One handle may
// serve several requests; cancelling ends them all, and requests sent with a cancelled handle
// fail at once. Every such failure has kind HttpErrorKind::Cancelled.
class CancelHandle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void cancel();
    bool isCancelled() const { return m_cancelled; }

signals:
    void cancelled();

private:
    bool m_cancelled = false;
};

// What is sent. Callers fill method, path, query, headers, body and extras; the client
// resolves `uri` against its base before the interceptors run.
struct RequestOptions {
    QByteArray method = "GET";
    // Relative to the API base ("/products/" + pathSegment(id)); never an absolute address.
    QString path;
    QueryParams query;
    HttpHeaders headers;
    // The bytes sent as they are; nothing sends no body.
    std::optional<QByteArray> body;
    RequestExtra extra;
    // Replace the client's settings for this request only; zero or less means none.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    ResponseType responseType = ResponseType::Json;
    std::shared_ptr<CancelHandle> cancelHandle;
    // Base + path + encoded query; set by the client.
    QUrl uri;

    bool isGet() const { return method.toUpper() == "GET"; }
};

// A successful answer (or, inside HttpClientError, a failed one).
struct ApiResponse {
    int statusCode = 0;
    HttpHeaders headers;
    // The decoded JSON body; null for an empty body; for a body that is not JSON, the start of
    // its text (bodyIsText).
    // Qt's JSON values are values: changing one copy never changes another.
    QJsonValue data = QJsonValue(QJsonValue::Null);
    RequestOptions requestOptions;
    // Streamed answers only: the body, still arriving.
    std::shared_ptr<ResponseStream> stream;
    // The body was not JSON (an HTML page, a proxy's notice): `data` then holds the start of its
    // text, for a log, never the whole of a large one. An endpoint that answers JSON did not
    // answer; a text that happens to be a JSON string is JSON.
    bool bodyIsText = false;
};

enum class HttpErrorKind {
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    BadCertificate,
    BadResponse, // an answer whose status is not 2xx
    TooLarge,    // an answer past the body limit (HttpClient::kMaxBodyBytes): refused, not read
    Cancelled,
    ConnectionError,
    Unknown,
};

QString errorKindName(HttpErrorKind kind);

// Every failed call raises this, after the interceptors had their say. The answer is there
// exactly when the server's status line arrived.
class HttpClientError : public std::exception {
public:
    HttpClientError(HttpErrorKind kind, RequestOptions options, std::optional<ApiResponse> response, QString cause,
                    QNetworkReply::NetworkError networkError = QNetworkReply::NoError);

    HttpErrorKind kind() const { return m_kind; }
    const std::optional<ApiResponse> &response() const { return m_response; }
    bool hasResponse() const { return m_response.has_value(); }
    // The answer's status, or 0 without an answer.
    int statusCode() const { return m_response ? m_response->statusCode : 0; }
    const RequestOptions &requestOptions() const { return m_options; }
    // The underlying failure as text (the network layer's message).
    const QString &cause() const { return m_cause; }
    QNetworkReply::NetworkError networkError() const { return m_networkError; }

    // The kind, method, path and status: never headers, bodies or the query.
    const char *what() const noexcept override { return m_what.constData(); }

private:
    HttpErrorKind m_kind;
    RequestOptions m_options;
    std::optional<ApiResponse> m_response;
    QString m_cause;
    QNetworkReply::NetworkError m_networkError;
    QByteArray m_what;
};

// The back-end's error answer: a JSON object with "code", "message" and "custom". A body that
// is not an object carries none of them; a missing or non-text value counts as absent.
struct ApiErrorBody {
    std::optional<QString> code;
    std::optional<QString> message;
    bool custom = false; // exactly JSON true

    static ApiErrorBody from(const QJsonValue &body);
    static ApiErrorBody from(const HttpClientError &error);
};

} // namespace tillora
