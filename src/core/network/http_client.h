#pragma once

#include "domain/json_writer.h"
#include "http_types.h"
#include "platform/completer.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;

namespace tillora {

class Transfer;

// One step of the client's chain. Requests, answers and errors pass the steps in the order
// they were added. The defaults pass everything on unchanged.
class Interceptor {
public:
    virtual ~Interceptor() = default;

    // May change the options. Answers nothing to pass the request on, or an answer that ends
    // the call at once (the later steps and the network are skipped).
    virtual QCoro::Task<std::optional<ApiResponse>> onRequest(RequestOptions &options);
    // Every successful answer.
    virtual QCoro::Task<ApiResponse> onResponse(ApiResponse response);
    // Every failure: answers the error to pass on (the same or another), or an answer that
    // turns the failure into a success (the later error steps are skipped).
    virtual QCoro::Task<std::variant<HttpClientError, ApiResponse>> onError(HttpClientError error);
};

// The body of a streamed answer, arriving chunk by chunk.
class ResponseStream : public QObject {
    Q_OBJECT
public:
    ~ResponseStream() override;

    // The next chunk of the body as it arrived, or nothing once the body has ended. Throws
    // HttpClientError when the transfer fails: cancelled (cancel() or the request's cancel
    // handle), the receive time-out between two chunks, a lost connection. A connection lost
    // mid-body that the network layer silently replaced by sending the request again is a
    // lost connection too (ConnectionError): the new answer's bytes never join this body.
    QCoro::Task<std::optional<QByteArray>> next();
    bool isFinished() const { return m_finished && m_buffer.isEmpty(); }
    // Aborts the transfer; next() then throws a cancelled HttpClientError.
    void cancel();

private:
    friend class HttpClient;
    // restarted: a second answer already began on the reply before the stream was made.
    ResponseStream(QNetworkReply *reply, Transfer *transfer, RequestOptions options, QByteArray received,
                   bool restarted);
    void take();
    void onFinished();
    void onRestarted(bool keepReceived);
    void wake();

    struct Wake {
        Completer<bool> done;
        bool alive = true;
    };

    QPointer<QNetworkReply> m_reply;
    QPointer<Transfer> m_transfer;
    RequestOptions m_options;
    // The answer's head as the stream began.
    int m_status = 0;
    HttpHeaders m_headers;
    QByteArray m_buffer;
    // Every byte of the body so far, handed out or not.
    qint64 m_received = 0;
    bool m_finished = false;
    std::optional<HttpClientError> m_failure;
    std::shared_ptr<Wake> m_wake;
};

// The HTTP client every back-end call goes through: a fixed API base, JSON bodies, time-outs
// of our own (a connection that is not made, a body that does not go out, an answer that
// stops arriving or takes too long as a whole), a bound on the size of an answer, no ignored
// TLS errors, redirects only within the same origin, and a chain of interceptors. Failures
// are HttpClientError with a kind.
//
// Only GET and HEAD are ever sent twice by the network layer on its own (when a connection
// closes before the answer): every other method goes out once per call, and a connection
// lost before its answer is a ConnectionError, whether or not the server got the request.
// A caller that wants a retry makes it, with the client id the back-end deduplicates on.
class HttpClient : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDefaultConnectTimeout{10000};
    static constexpr std::chrono::milliseconds kDefaultReceiveTimeout{10000};
    // The whole answer, from the end of the request to its last byte: the receive time-out
    // starts again with every read, so an answer that keeps trickling would hold a call (and a
    // drain of the outbox behind it) for ever. Two minutes bring the largest page over a slow
    // shop line.
    static constexpr std::chrono::milliseconds kDefaultAnswerDeadline{120000};
    // The largest body read whole (decoded bytes). The biggest answer is a page of the
    // catalogue's delta sync, a few thousand products of one or two KB each: 32 MB is several
    // times that. A larger answer is refused (HttpErrorKind::TooLarge) as soon as its
    // Content-Length or its byte count says so, and no more of it is read. Streamed answers are
    // handed out chunk by chunk and are not counted.
    static constexpr qint64 kMaxBodyBytes = 32 * 1024 * 1024;

    // The base is the whole API address, ending in "/api"; paths are appended to it as they
    // are. A base that isAcceptableApiBase refuses makes every request fail before sending.
    explicit HttpClient(const QUrl &baseUrl, QObject *parent = nullptr);
    ~HttpClient() override;

    const QUrl &baseUrl() const { return m_baseUrl; }
    // Throws InvalidRequest for a base that is not https (http only on loopback).
    void setBaseUrl(const QUrl &baseUrl);

    // Zero or less: no time-out of that kind.
    std::chrono::milliseconds connectTimeout() const { return m_connectTimeout; }
    void setConnectTimeout(std::chrono::milliseconds timeout) { m_connectTimeout = timeout; }
    std::chrono::milliseconds receiveTimeout() const { return m_receiveTimeout; }
    void setReceiveTimeout(std::chrono::milliseconds timeout) { m_receiveTimeout = timeout; }
    std::chrono::milliseconds sendTimeout() const { return m_sendTimeout; }
    void setSendTimeout(std::chrono::milliseconds timeout) { m_sendTimeout = timeout; }
    // Not restarted by reads; a streamed answer is free of it once its head arrived.
    std::chrono::milliseconds answerDeadline() const { return m_answerDeadline; }
    void setAnswerDeadline(std::chrono::milliseconds deadline) { m_answerDeadline = deadline; }

    // Sent with every request unless the request sets the same name ("Content-Type":
    // "application/json").
    const HttpHeaders &defaultHeaders() const { return m_defaultHeaders; }
    void setDefaultHeaders(HttpHeaders headers) { m_defaultHeaders = std::move(headers); }

    // No default arguments on purpose: a caller's `co_await client.get(path)` would build the
    // defaulted options as a temporary of its own coroutine, which GCC 12 destroys twice (the
    // method's bytes then lose a reference that Qt's network thread still holds). The shorter
    // forms build them here instead.
    QCoro::Task<ApiResponse> get(QString path);
    QCoro::Task<ApiResponse> get(QString path, QueryParams query);
    QCoro::Task<ApiResponse> get(QString path, QueryParams query, RequestOptions options);
    QCoro::Task<ApiResponse> post(QString path);
    QCoro::Task<ApiResponse> post(QString path, std::optional<OrderedJson> body);
    QCoro::Task<ApiResponse> post(QString path, std::optional<OrderedJson> body, RequestOptions options);
    QCoro::Task<ApiResponse> put(QString path);
    QCoro::Task<ApiResponse> put(QString path, std::optional<OrderedJson> body);
    QCoro::Task<ApiResponse> put(QString path, std::optional<OrderedJson> body, RequestOptions options);
    QCoro::Task<ApiResponse> patch(QString path);
    QCoro::Task<ApiResponse> patch(QString path, std::optional<OrderedJson> body);
    QCoro::Task<ApiResponse> patch(QString path, std::optional<OrderedJson> body, RequestOptions options);
    QCoro::Task<ApiResponse> del(QString path);
    QCoro::Task<ApiResponse> del(QString path, std::optional<OrderedJson> body);
    QCoro::Task<ApiResponse> del(QString path, std::optional<OrderedJson> body, RequestOptions options);
    // The whole chain: request steps, the network, then answer or error steps. Throws
    // HttpClientError, or InvalidRequest before anything is sent (when a request step had
    // already run, the error steps are told of an Unknown failure first).
    QCoro::Task<ApiResponse> request(RequestOptions options);
    // A GET whose answer is a byte stream (ApiResponse::stream); never cached. The cancel
    // handle and receive time-out of the options apply while the stream runs.
    QCoro::Task<ApiResponse> stream(RequestOptions options);

    void addInterceptor(std::shared_ptr<Interceptor> interceptor);
    void removeInterceptorsIf(const std::function<bool(const Interceptor &)> &predicate);
    const QList<std::shared_ptr<Interceptor>> &interceptors() const { return m_interceptors; }

private:
    void prepare(RequestOptions &options) const;
    QCoro::Task<ApiResponse> send(RequestOptions options);

    QNetworkAccessManager *m_network;
    QUrl m_baseUrl;
    std::chrono::milliseconds m_connectTimeout = kDefaultConnectTimeout;
    std::chrono::milliseconds m_receiveTimeout = kDefaultReceiveTimeout;
    std::chrono::milliseconds m_sendTimeout{0};
    std::chrono::milliseconds m_answerDeadline = kDefaultAnswerDeadline;
    HttpHeaders m_defaultHeaders;
    QList<std::shared_ptr<Interceptor>> m_interceptors;
};

} // namespace tillora
