#include "http_client.h"

#include "core/services/build_info.h"

#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTimer>

#include <cstring>

namespace tillora {

namespace {

using std::chrono::milliseconds;

struct Timeouts {
    milliseconds connect;
    milliseconds send;
    milliseconds receive;
    milliseconds answer; // the whole answer, once the request is out
};

// How much of an answer the network layer holds for us before it stops reading the socket:
// the body is counted as it comes instead of piling up unread behind our back.
constexpr qint64 kReadBufferBytes = 1024 * 1024;
// What a body that is not JSON keeps of its text: enough for a log line.
constexpr qsizetype kTextExcerptBytes = 4096;
// A bare JSON number or literal is short; a longer body that starts like one is text.
constexpr qsizetype kMaxBareScalarBytes = 1024;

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
    case QNetworkReply::ProxyTimeoutError:
    // The connection closed before the answer and the network layer could not send the request
    // again, since a write's body is read once on purpose (OneShotBody).
    case QNetworkReply::ContentReSendError: return HttpErrorKind::ConnectionError;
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
    case HttpErrorKind::TooLarge: return QStringLiteral("the answer is too large");
    default: return QStringLiteral("the request was aborted");
    }
}

struct DecodedBody {
    QJsonValue data = QJsonValue(QJsonValue::Null);
    bool isText = false;
};

bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Empty → null; JSON (any value, scalars too) → decoded; anything else → text, of which only
// the start is kept (the record readers refuse it with a clear error, and a large page of HTML
// is not copied again). The body is never copied whole: a scalar is parsed inside brackets,
// and only a body that can be one (a JSON string, or a short number or literal) is tried.
DecodedBody decodeBody(const QByteArray &bytes)
{
    qsizetype first = 0;
    while (first < bytes.size() && isJsonSpace(bytes[first]))
        ++first;
    if (first == bytes.size())
        return {};
    const char lead = bytes[first];
    QJsonParseError error{};
    if (lead == '{' || lead == '[') {
        const QJsonDocument whole = QJsonDocument::fromJson(bytes, &error);
        if (error.error == QJsonParseError::NoError)
            return {whole.isObject() ? QJsonValue(whole.object()) : QJsonValue(whole.array()), false};
    } else if (lead == '"' || (bytes.size() <= kMaxBareScalarBytes && QByteArrayView("-0123456789tfn").contains(lead))) {
        const QJsonDocument wrapped = QJsonDocument::fromJson("[" + bytes + "]", &error);
        if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1)
            return {wrapped.array().first(), false};
    }
    return {QString::fromUtf8(bytes.constData(), std::min(bytes.size(), kTextExcerptBytes)), true};
}

// The body a head announces is past the limit. A compressed body grows as it is decoded, so
// its length already says enough; HEAD, 204 and 304 answers carry none of what they announce.
bool announcesTooMuch(const QNetworkReply &reply, const QByteArray &method)
{
    if (method == "HEAD" || !reply.hasRawHeader("Content-Length"))
        return false;
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() == 204 || status.toInt() == 304))
        return false;
    bool ok = false;
    const qint64 announced = reply.rawHeader("Content-Length").trimmed().toLongLong(&ok);
    return ok && announced > HttpClient::kMaxBodyBytes;
}

// The body of a request that changes data, read once. The network layer sends a request again
// by itself when its connection closes before an answer came (a kept-alive connection the
// server had just closed, say), rewinding the body to do so; it cannot know whether the server
// got the request, and a write repeated that way was recorded twice (a stock correction, a bulk
// payment). This body refuses to rewind: the network layer then ends the call with
// ContentReSendError instead, and whoever made the call decides on a retry. Its length is sent
// up front and the network layer reads it as it goes out, keeping no rewindable copy of its own.
class OneShotBody final : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool reset() override { return false; }
    bool seek(qint64 pos) override { return pos == m_read && QIODevice::seek(pos); }
    qint64 size() const override { return m_bytes.size(); }
    bool atEnd() const override { return m_read >= m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_read >= m_bytes.size())
            return -1;
        const qint64 count = std::min<qint64>(maxSize, m_bytes.size() - m_read);
        std::memcpy(data, m_bytes.constData() + m_read, size_t(count));
        m_read += count;
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};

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
// of its own) and the deadline of the whole answer, and remembers who aborted it, since a
// time-out, a cancel and a refused answer all end the reply as OperationCanceledError. A child
// of the reply.
class Transfer : public QObject {
    Q_OBJECT
public:
    Transfer(QNetworkReply *reply, Timeouts timeouts, qint64 bodySize, CancelHandle *cancel)
        : QObject(reply), m_reply(reply), m_timeouts(timeouts), m_bodySize(bodySize)
    {
        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, &Transfer::onTimer);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, [this] { abortAs(HttpErrorKind::ReceiveTimeout); });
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
            // A body read once has no size the network layer knows of (total -1).
            if ((total > 0 && sent >= total) || (m_bodySize > 0 && sent >= m_bodySize))
                receiving();
            else
                restart();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { receiving(); });
        connect(reply, &QIODevice::readyRead, this, [this] { receiving(); });
        connect(reply, &QNetworkReply::finished, this, [this] {
            m_phase = Phase::Done;
            m_timer.stop();
            m_deadline.stop();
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
        m_deadline.stop();
        m_reply->abort();
    }

    // Called from inside the reply's own signals: the reply counts as failed at once, even when
    // it ends on its own before the abort (posted, so the network layer finishes its step first)
    // reaches it.
    void refuseAs(HttpErrorKind kind)
    {
        if (m_abortedAs)
            return;
        m_abortedAs = kind;
        m_timer.stop();
        m_deadline.stop();
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_phase != Phase::Done)
                    m_reply->abort();
            },
            Qt::QueuedConnection);
    }

    // A streamed answer runs as long as its reader wants: only the gap between chunks counts.
    void streaming() { m_deadline.stop(); }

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
        if (phase == Phase::Receiving && !m_deadlineStarted) {
            m_deadlineStarted = true;
            if (m_timeouts.answer.count() > 0)
                m_deadline.start(m_timeouts.answer);
        }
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
    QTimer m_deadline;
    bool m_deadlineStarted = false;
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
    if (status) {
        DecodedBody decoded = decodeBody(body);
        answer = ApiResponse{*status, headersOf(reply), std::move(decoded.data), options, nullptr, decoded.isText};
    }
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
    // The network layer sends a GET (and only a GET or HEAD: writes go out once) again by itself
    // when its connection drops, on the same reply: a new head after the body began is that
    // resend.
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

    QNetworkReply *raw = nullptr;
    if (options.method == "GET" || options.method == "HEAD") {
        // Reading twice changes nothing: the network layer may send these again by itself.
        raw = options.body ? m_network->sendCustomRequest(request, options.method, *options.body)
                           : m_network->sendCustomRequest(request, options.method);
    } else {
        // Every other method goes out once (OneShotBody), with or without a body.
        const QByteArray bytes = options.body.value_or(QByteArray());
        request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto *body = new OneShotBody(bytes);
        raw = m_network->sendCustomRequest(request, options.method, body);
        body->setParent(raw);
    }
    QPointer<QNetworkReply> reply(raw);
    raw->setReadBufferSize(kReadBufferBytes);
    const Timeouts timeouts{options.connectTimeout.value_or(m_connectTimeout),
                            options.sendTimeout.value_or(m_sendTimeout),
                            options.receiveTimeout.value_or(m_receiveTimeout), m_answerDeadline};
    QPointer<Transfer> transfer(
        new Transfer(raw, timeouts, options.body ? options.body->size() : 0, options.cancelHandle.get()));
    const bool streamed = options.responseType == ResponseType::Stream;

    // The body as it arrives, counted: past the limit nothing more is kept or read, and the
    // reply is aborted. A head that announces too much is refused before its body.
    struct Received {
        QByteArray bytes;
        bool refused = false;
    };
    const auto received = std::make_shared<Received>();
    const auto take = [raw, received, transfer] {
        if (received->refused || !raw->isOpen())
            return;
        if (received->bytes.size() + raw->bytesAvailable() > kMaxBodyBytes) {
            received->refused = true;
            received->bytes = QByteArray();
            if (transfer)
                transfer->refuseAs(HttpErrorKind::TooLarge);
            return;
        }
        received->bytes += raw->readAll();
    };
    const QMetaObject::Connection reading = connect(raw, &QIODevice::readyRead, raw, take);
    const QByteArray method = options.method;
    connect(raw, &QNetworkReply::metaDataChanged, raw, [raw, received, transfer, method] {
        if (!received->refused && announcesTooMuch(*raw, method)) {
            received->refused = true;
            if (transfer)
                transfer->refuseAs(HttpErrorKind::TooLarge);
        }
    });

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
        if (reply && !reply->isFinished() && !received->refused && statusOf(*reply) &&
            isSuccess(*statusOf(*reply))) {
            const int status = *statusOf(*reply);
            const HttpHeaders answerHeaders = headersOf(*reply);
            // The stream reads from here on, at its reader's pace; what came meanwhile is its start.
            disconnect(reading);
            if (transfer)
                transfer->streaming();
            std::shared_ptr<ResponseStream> body(
                new ResponseStream(reply, transfer, options, std::move(received->bytes), *heads > 1));
            owned = false;
            co_return ApiResponse{status, answerHeaders, QJsonValue(QJsonValue::Null), options, std::move(body)};
        }
    }
    co_await done;
    if (!reply)
        throw HttpClientError(HttpErrorKind::Unknown, options, std::nullopt,
                              QStringLiteral("the request was dropped with the network layer"));

    take(); // what the last signal left (past the limit: refused here)
    QByteArray body = std::move(received->bytes);
    received->bytes = QByteArray();
    if (std::optional<HttpClientError> failure = failureOf(*reply, transfer, options, body, body.size()))
        throw std::move(*failure);
    ApiResponse response{*statusOf(*reply), headersOf(*reply), QJsonValue(QJsonValue::Null), options, nullptr};
    if (streamed) {
        // The whole body arrived before anyone read it: hand it out as a finished stream.
        response.stream.reset(new ResponseStream(reply, transfer, options, std::move(body), *heads > 1));
        owned = false;
    } else {
        DecodedBody decoded = decodeBody(body);
        body = QByteArray(); // the decoded value is all that is kept
        response.data = std::move(decoded.data);
        response.bodyIsText = decoded.isText;
    }
    co_return response;
}

} // namespace tillora

#include "http_client.moc"
