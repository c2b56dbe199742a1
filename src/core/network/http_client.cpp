#include "http_client.h"

#include "app/build_info.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTimer>

namespace tillora {

namespace {

using std::chrono::milliseconds;

struct Timeouts {
    milliseconds connect;
    milliseconds send;
    milliseconds receive;
};

bool isSuccess(int status)
{
    return status >= 200 && status < 300;
}

// The kind of a failure that is not an answer with an error status.
HttpErrorKind kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::SslHandshakeFailedError: return HttpErrorKind::BadCertificate;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError: return HttpErrorKind::ConnectionError;
    default: return HttpErrorKind::Unknown;
    }
}

QString timeoutText(HttpErrorKind kind)
{
    switch (kind) {
    case HttpErrorKind::ConnectionTimeout: return QStringLiteral("the connection was not made in time");
    case HttpErrorKind::SendTimeout: return QStringLiteral("the request was not sent in time");
    case HttpErrorKind::ReceiveTimeout: return QStringLiteral("the answer did not arrive in time");
    case HttpErrorKind::Cancelled: return QStringLiteral("the request was cancelled");
    default: return QStringLiteral("the request was aborted");
    }
}

// Empty → null; JSON (any value, scalars too) → decoded; anything else → the text itself,
// which the record readers then refuse with a clear error.
QJsonValue decodeBody(const QByteArray &bytes)
{
    if (bytes.trimmed().isEmpty())
        return QJsonValue(QJsonValue::Null);
    QJsonParseError error{};
    const QJsonDocument whole = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError) {
        if (whole.isObject())
            return whole.object();
        return whole.array();
    }
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + bytes + "]", &error);
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
        return wrapped.array().first();
    return QString::fromUtf8(bytes);
}

HttpHeaders headersOf(const QNetworkReply &reply)
{
    HttpHeaders headers;
    for (const auto &[name, value] : reply.rawHeaderPairs())
        headers.append(name, value);
    return headers;
}

std::optional<int> statusOf(const QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return std::nullopt;
    return status.toInt();
}

// Whether the connection closed before the body that Content-Length announced was complete.
// The network layer ends such a reply as if it were whole. A compressed body is decoded as it
// arrives, so its size says nothing about the announced length; HEAD, 204 and 304 answers
// never carry the body their length speaks of.
bool isCutShort(const QNetworkReply &reply, const RequestOptions &options, int status, qint64 received)
{
    if (options.method == "HEAD" || status == 204 || status == 304)
        return false;
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return false;
    if (!reply.hasRawHeader("Content-Length"))
        return false;
    bool ok = false;
    const qint64 announced = reply.rawHeader("Content-Length").trimmed().toLongLong(&ok);
    return ok && announced > received;
}

} // namespace

// Watches one reply: runs the connect, send and receive timers (Qt has no connect time-out
// of its own) and remembers who aborted it, since a time-out and a cancel both end the reply
// as OperationCanceledError. A child of the reply.
class Transfer : public QObject {
    Q_OBJECT
public:
    Transfer(QNetworkReply *reply, Timeouts timeouts, qint64 bodySize, CancelHandle *cancel)
        : QObject(reply), m_reply(reply), m_timeouts(timeouts), m_bodySize(bodySize)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &Transfer::onTimer);
        connect(reply, &QNetworkReply::encrypted, this, [this] { connected(); });
        // requestSent comes as soon as the head is out, before the body: a request with a
        // body is sent once every byte of it went out.
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            connected();
            if (m_bodySize <= 0)
                receiving();
        });
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
            if (sent <= 0)
                return;
            connected();
            if (m_phase != Phase::Sending)
                return;
            if (total > 0 && sent >= total)
                receiving();
            else
                restart();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { receiving(); });
        connect(reply, &QIODevice::readyRead, this, [this] { receiving(); });
        connect(reply, &QNetworkReply::finished, this, [this] {
            m_phase = Phase::Done;
            m_timer.stop();
        });
        if (cancel)
            connect(cancel, &CancelHandle::cancelled, this, [this] { abortAs(HttpErrorKind::Cancelled); });
        enter(Phase::Connecting);
    }

    std::optional<HttpErrorKind> abortedAs() const { return m_abortedAs; }

    void abortAs(HttpErrorKind kind)
    {
        if (m_phase == Phase::Done || m_abortedAs)
            return;
        m_abortedAs = kind;
        m_timer.stop();
        m_reply->abort();
    }

private:
    enum class Phase { Connecting, Sending, Receiving, Done };

    void connected()
    {
        if (m_phase == Phase::Connecting)
            enter(m_bodySize > 0 ? Phase::Sending : Phase::Receiving);
    }

    void receiving()
    {
        if (m_phase == Phase::Receiving)
            restart();
        else if (m_phase != Phase::Done)
            enter(Phase::Receiving);
    }

    void enter(Phase phase)
    {
        m_phase = phase;
        restart();
    }

    void restart()
    {
        milliseconds limit{0};
        switch (m_phase) {
        case Phase::Connecting: limit = m_timeouts.connect; break;
        case Phase::Sending: limit = m_timeouts.send; break;
        case Phase::Receiving: limit = m_timeouts.receive; break;
        case Phase::Done: break;
        }
        if (limit.count() > 0)
            m_timer.start(limit);
        else
            m_timer.stop();
    }

    void onTimer()
    {
        switch (m_phase) {
        case Phase::Connecting: abortAs(HttpErrorKind::ConnectionTimeout); break;
        case Phase::Sending: abortAs(HttpErrorKind::SendTimeout); break;
        case Phase::Receiving: abortAs(HttpErrorKind::ReceiveTimeout); break;
        case Phase::Done: break;
        }
    }

    QNetworkReply *m_reply;
    Timeouts m_timeouts;
    qint64 m_bodySize;
    QTimer m_timer;
    Phase m_phase = Phase::Connecting;
    std::optional<HttpErrorKind> m_abortedAs;
};

namespace {

// The failure of a finished reply, or nothing when it succeeded. First match: our own abort
// (time-outs, cancel), an answer with a status that is not 2xx, then the network error. A 2xx
// answer cut short is a lost connection: its status and headers, but not the fragment of a body.
// `received`: the bytes of the body that arrived (the body itself is decoded for error answers).
std::optional<HttpClientError> failureOf(QNetworkReply &reply, const Transfer *transfer, const RequestOptions &options,
                                         const QByteArray &body, qint64 received)
{
    if (transfer && transfer->abortedAs()) {
        const HttpErrorKind kind = *transfer->abortedAs();
        return HttpClientError(kind, options, std::nullopt, timeoutText(kind), reply.error());
    }
    const std::optional<int> status = statusOf(reply);
    if (reply.error() == QNetworkReply::NoError && status && isSuccess(*status)) {
        if (!isCutShort(reply, options, *status, received))
            return std::nullopt;
        return HttpClientError(HttpErrorKind::ConnectionError, options,
                               ApiResponse{*status, headersOf(reply), QJsonValue(QJsonValue::Null), options, nullptr},
                               QStringLiteral("the connection closed before the whole answer arrived"),
                               QNetworkReply::RemoteHostClosedError);
    }
    std::optional<ApiResponse> answer;
    if (status)
        answer = ApiResponse{*status, headersOf(reply), decodeBody(body), options, nullptr};
    if (status && !isSuccess(*status))
        return HttpClientError(HttpErrorKind::BadResponse, options, std::move(answer), reply.errorString(),
                               reply.error());
    if (reply.error() == QNetworkReply::NoError)
        return HttpClientError(HttpErrorKind::Unknown, options, std::move(answer),
                               QStringLiteral("the answer carried no HTTP status"), reply.error());
    return HttpClientError(kindOf(reply.error()), options, std::move(answer), reply.errorString(), reply.error());
}

} // namespace

QCoro::Task<std::optional<ApiResponse>> Interceptor::onRequest(RequestOptions &)
{
    co_return std::nullopt;
}

QCoro::Task<ApiResponse> Interceptor::onResponse(ApiResponse response)
{
    co_return response;
}

QCoro::Task<std::variant<HttpClientError, ApiResponse>> Interceptor::onError(HttpClientError error)
{
    co_return std::variant<HttpClientError, ApiResponse>(std::move(error));
}

ResponseStream::ResponseStream(QNetworkReply *reply, Transfer *transfer, RequestOptions options, QByteArray received,
                               bool restarted)
    : m_reply(reply), m_transfer(transfer), m_options(std::move(options)), m_status(statusOf(*reply).value_or(0)),
      m_headers(headersOf(*reply)), m_buffer(std::move(received)), m_received(m_buffer.size())
{
    if (restarted) {
        // The bytes of both answers are mixed by now: none of them can be handed out.
        onRestarted(false);
        return;
    }
    connect(reply, &QIODevice::readyRead, this, [this] {
        take();
        wake();
    });
    connect(reply, &QNetworkReply::finished, this, &ResponseStream::onFinished);
    // The network layer sends a GET again by itself when its connection drops, on the same
    // reply: a new head after the body began is that resend.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { onRestarted(true); });
    take();
    if (reply->isFinished())
        onFinished();
}

ResponseStream::~ResponseStream()
{
    if (m_wake) {
        m_wake->alive = false;
        m_wake->done.complete(true);
    }
    if (m_reply) {
        m_reply->disconnect(this);
        if (!m_reply->isFinished() && m_transfer)
            m_transfer->abortAs(HttpErrorKind::Cancelled);
        m_reply->deleteLater();
    }
}

void ResponseStream::take()
{
    if (m_reply && m_reply->isOpen()) {
        const QByteArray bytes = m_reply->readAll();
        m_received += bytes.size();
        m_buffer += bytes;
    }
}

void ResponseStream::onFinished()
{
    if (m_finished)
        return;
    take();
    m_finished = true;
    if (m_reply)
        m_failure = failureOf(*m_reply, m_transfer, m_options, QByteArray(), m_received);
    wake();
}

void ResponseStream::onRestarted(bool keepReceived)
{
    if (m_finished)
        return;
    if (keepReceived)
        take(); // the rest of the first answer came before the new head
    else
        m_buffer.clear();
    m_finished = true;
    m_failure = HttpClientError(HttpErrorKind::ConnectionError, m_options,
                                ApiResponse{m_status, m_headers, QJsonValue(QJsonValue::Null), m_options, nullptr},
                                QStringLiteral("the connection was lost while the answer was arriving"),
                                QNetworkReply::RemoteHostClosedError);
    if (m_reply) {
        m_reply->disconnect(this);
        if (!m_reply->isFinished()) {
            if (m_transfer)
                m_transfer->abortAs(HttpErrorKind::ConnectionError);
            else
                m_reply->abort();
        }
    }
    wake();
}

void ResponseStream::wake()
{
    if (m_wake) {
        const std::shared_ptr<Wake> wake = std::move(m_wake);
        wake->done.complete(true);
    }
}

void ResponseStream::cancel()
{
    if (m_transfer)
        m_transfer->abortAs(HttpErrorKind::Cancelled);
}

QCoro::Task<std::optional<QByteArray>> ResponseStream::next()
{
    for (;;) {
        if (!m_buffer.isEmpty()) {
            QByteArray chunk;
            chunk.swap(m_buffer);
            co_return chunk;
        }
        if (m_finished) {
            if (m_failure)
                throw *m_failure;
            co_return std::nullopt;
        }
        if (!m_wake)
            m_wake = std::make_shared<Wake>();
        const std::shared_ptr<Wake> wake = m_wake;
        co_await wake->done;
        if (!wake->alive)
            co_return std::nullopt; // the stream was destroyed while we waited
    }
}

HttpClient::HttpClient(const QUrl &baseUrl, QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)),
      m_baseUrl(baseUrl), m_defaultHeaders{{"Content-Type", "application/json"}}
{
    m_network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

HttpClient::~HttpClient() = default;

void HttpClient::setBaseUrl(const QUrl &baseUrl)
{
    if (!isAcceptableApiBase(baseUrl))
        throw InvalidRequest("the API base must be an https address ending in /api (http only on loopback)");
    m_baseUrl = baseUrl;
}

QCoro::Task<ApiResponse> HttpClient::get(QString path)
{
    return get(std::move(path), QueryParams(), RequestOptions());
}

QCoro::Task<ApiResponse> HttpClient::get(QString path, QueryParams query)
{
    return get(std::move(path), std::move(query), RequestOptions());
}

QCoro::Task<ApiResponse> HttpClient::get(QString path, QueryParams query, RequestOptions options)
{
    options.method = "GET";
    options.path = std::move(path);
    options.query = std::move(query);
    return request(std::move(options));
}

namespace {
RequestOptions withBody(RequestOptions options, QByteArray method, QString path, const std::optional<OrderedJson> &body)
{
    options.method = std::move(method);
    options.path = std::move(path);
    if (body)
        options.body = body->toJson();
    return options;
}
} // namespace

QCoro::Task<ApiResponse> HttpClient::post(QString path)
{
    return post(std::move(path), std::nullopt, RequestOptions());
}

QCoro::Task<ApiResponse> HttpClient::post(QString path, std::optional<OrderedJson> body)
{
    return post(std::move(path), std::move(body), RequestOptions());
}

QCoro::Task<ApiResponse> HttpClient::post(QString path, std::optional<OrderedJson> body, RequestOptions options)
{
    return request(withBody(std::move(options), "POST", std::move(path), body));
}

QCoro::Task<ApiResponse> HttpClient::put(QString path)
{
    return put(std::move(path), std::nullopt, RequestOptions());
}

QCoro::Task<ApiResponse> HttpClient::put(QString path, std::optional<OrderedJson> body)
{
    return put(std::move(path), std::move(body), RequestOptions());
}

QCoro::Task<ApiResponse> HttpClient::put(QString path, std::optional<OrderedJson> body, RequestOptions options)
{
    return request(withBody(std::move(options), "PUT", std::move(path), body));
}

QCoro::Task<ApiResponse> HttpClient::patch(QString path)
{
    return patch(std::move(path), std::nullopt, RequestOptions());
}

QCoro::Task<ApiResponse> HttpClient::patch(QString path, std::optional<OrderedJson> body)
{
    return patch(std::move(path), std::move(body), RequestOptions());
}

QCoro::Task<ApiResponse> HttpClient::patch(QString path, std::optional<OrderedJson> body, RequestOptions options)
{
    return request(withBody(std::move(options), "PATCH", std::move(path), body));
}

QCoro::Task<ApiResponse> HttpClient::del(QString path)
{
    return del(std::move(path), std::nullopt, RequestOptions());
}

QCoro::Task<ApiResponse> HttpClient::del(QString path, std::optional<OrderedJson> body)
{
    return del(std::move(path), std::move(body), RequestOptions());
}

QCoro::Task<ApiResponse> HttpClient::del(QString path, std::optional<OrderedJson> body, RequestOptions options)
{
    return request(withBody(std::move(options), "DELETE", std::move(path), body));
}

QCoro::Task<ApiResponse> HttpClient::stream(RequestOptions options)
{
    options.responseType = ResponseType::Stream;
    options.extra.noCache = true;
    return request(std::move(options));
}

void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor)
{
    if (interceptor)
        m_interceptors.append(std::move(interceptor));
}

void HttpClient::removeInterceptorsIf(const std::function<bool(const Interceptor &)> &predicate)
{
    m_interceptors.removeIf([&](const std::shared_ptr<Interceptor> &step) { return predicate(*step); });
}

void HttpClient::prepare(RequestOptions &options) const
{
    options.method = options.method.toUpper();
    if (options.method.isEmpty())
        options.method = "GET";
    checkRelativePath(options.path);
    if (!isAcceptableApiBase(m_baseUrl))
        throw InvalidRequest("the API base must be an https address ending in /api (http only on loopback)");
    QByteArray encoded = m_baseUrl.toEncoded() + options.path.toUtf8();
    if (!options.query.isEmpty())
        encoded += '?' + encodeQuery(options.query).toLatin1();
    options.uri = QUrl::fromEncoded(encoded);
    if (!options.uri.isValid())
        throw InvalidRequest("the request address is not valid");
    for (const auto &[name, value] : m_defaultHeaders.fields()) {
        if (!options.headers.contains(name))
            options.headers.append(name, value);
    }
}

QCoro::Task<ApiResponse> HttpClient::request(RequestOptions options)
{
    prepare(options);
    // A step added or removed meanwhile does not change a request already on its way.
    const QList<std::shared_ptr<Interceptor>> chain = m_interceptors;
    QPointer<HttpClient> self(this);
    for (const auto &step : chain) {
        std::optional<ApiResponse> answered = co_await step->onRequest(options);
        if (answered)
            co_return std::move(*answered);
    }

    std::optional<ApiResponse> response;
    std::optional<HttpClientError> failure;
    std::exception_ptr refused;
    if (!self) {
        // The client was released while a request step waited (on an identical GET, say):
        // nothing goes out on it. The error steps still hear of it, so nothing waits on this one.
        failure = HttpClientError(HttpErrorKind::Cancelled, options, std::nullopt,
                                  timeoutText(HttpErrorKind::Cancelled));
    } else {
        try {
            QCoro::Task<ApiResponse> sending = send(options);
            response = co_await std::move(sending);
        } catch (const HttpClientError &error) {
            failure = error;
        } catch (const InvalidRequest &) {
            refused = std::current_exception();
        }
    }
    if (refused) {
        // Refused before anything went out, for something a request step let through (a header
        // with a line break). The error steps still hear of it, so that none of them keeps
        // waiting on this request (the response cache's in-flight record); the caller gets the
        // refusal itself.
        HttpClientError error(HttpErrorKind::Unknown, options, std::nullopt,
                              QStringLiteral("the request was refused before sending"));
        for (const auto &step : chain) {
            QCoro::Task<std::variant<HttpClientError, ApiResponse>> hearing = step->onError(std::move(error));
            std::variant<HttpClientError, ApiResponse> outcome = co_await std::move(hearing);
            if (std::holds_alternative<ApiResponse>(outcome))
                break;
            error = std::get<HttpClientError>(std::move(outcome));
        }
        std::rethrow_exception(refused);
    }

    if (response) {
        for (const auto &step : chain) {
            QCoro::Task<ApiResponse> passing = step->onResponse(std::move(*response));
            response = co_await std::move(passing);
        }
        co_return std::move(*response);
    }
    for (const auto &step : chain) {
        QCoro::Task<std::variant<HttpClientError, ApiResponse>> hearing = step->onError(std::move(*failure));
        std::variant<HttpClientError, ApiResponse> outcome = co_await std::move(hearing);
        if (auto *answer = std::get_if<ApiResponse>(&outcome))
            co_return std::move(*answer);
        failure = std::get<HttpClientError>(std::move(outcome));
    }
    throw std::move(*failure);
}

QCoro::Task<ApiResponse> HttpClient::send(RequestOptions options)
{
    if (options.cancelHandle && options.cancelHandle->isCancelled())
        throw HttpClientError(HttpErrorKind::Cancelled, options, std::nullopt, timeoutText(HttpErrorKind::Cancelled));

    QNetworkRequest request(options.uri);
    for (const auto &[name, value] : options.headers.fields()) {
        // A line break would start a header of its own.
        if (name.isEmpty() || name.contains('\r') || name.contains('\n') || name.contains(':') ||
            value.contains('\r') || value.contains('\n'))
            throw InvalidRequest("a request header holds a line break or an invalid name");
        request.setRawHeader(name, value);
    }
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkReply *raw = options.body ? m_network->sendCustomRequest(request, options.method, *options.body)
                                      : m_network->sendCustomRequest(request, options.method);
    QPointer<QNetworkReply> reply(raw);
    const Timeouts timeouts{options.connectTimeout.value_or(m_connectTimeout),
                            options.sendTimeout.value_or(m_sendTimeout),
                            options.receiveTimeout.value_or(m_receiveTimeout)};
    QPointer<Transfer> transfer(
        new Transfer(raw, timeouts, options.body ? options.body->size() : 0, options.cancelHandle.get()));
    const bool streamed = options.responseType == ResponseType::Stream;

    // Resumed from the event loop, never inside the reply's own signal.
    Completer<bool> done;
    Completer<bool> headers;
    connect(raw, &QNetworkReply::finished, [done, headers]() mutable {
        done.complete(true);
        headers.complete(true);
    });
    connect(raw, &QObject::destroyed, [done, headers]() mutable {
        done.complete(false);
        headers.complete(false);
    });
    // Heads of answers other than redirects; more than one means the request went out again.
    const auto heads = std::make_shared<int>(0);
    if (streamed) {
        connect(raw, &QNetworkReply::metaDataChanged, [raw, headers, heads]() mutable {
            const std::optional<int> status = statusOf(*raw);
            if (status && (*status < 300 || *status >= 400)) {
                ++*heads;
                headers.complete(true);
            }
        });
    }
    bool owned = true;
    const auto release = qScopeGuard([&] {
        if (owned && reply)
            reply->deleteLater();
    });

    if (streamed) {
        co_await headers;
        if (reply && !reply->isFinished() && statusOf(*reply) && isSuccess(*statusOf(*reply))) {
            const int status = *statusOf(*reply);
            const HttpHeaders answerHeaders = headersOf(*reply);
            std::shared_ptr<ResponseStream> body(
                new ResponseStream(reply, transfer, options, QByteArray(), *heads > 1));
            owned = false;
            co_return ApiResponse{status, answerHeaders, QJsonValue(QJsonValue::Null), options, std::move(body)};
        }
    }
    co_await done;
    if (!reply)
        throw HttpClientError(HttpErrorKind::Unknown, options, std::nullopt,
                              QStringLiteral("the request was dropped with the network layer"));

    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();
    if (std::optional<HttpClientError> failure = failureOf(*reply, transfer, options, body, body.size()))
        throw std::move(*failure);
    ApiResponse response{*statusOf(*reply), headersOf(*reply), QJsonValue(QJsonValue::Null), options, nullptr};
    if (streamed) {
        // The whole body arrived before anyone read it: hand it out as a finished stream.
        response.stream.reset(new ResponseStream(reply, transfer, options, body, *heads > 1));
        owned = false;
    } else {
        response.data = decodeBody(body);
    }
    co_return response;
}

} // namespace tillora

#include "http_client.moc"
