/*
 * Answers HTTP/1.1 requests on loopback from scripted routes and records the ones it parses. Bytes
 * gather per socket in m_connections; processBuffer cuts one whole request off the front, records
 * it, picks a route and takes its answer, and respond writes that in the framing it asks for. A
 * delay or a generated body marks the connection busy and a stream marks it streaming; both flags
 * hold back further requests there. When busy clears, processBuffer runs again for what arrived
 * meanwhile. A socket's disconnected signal removes its entry, so an iterator into m_connections
 * must not be used after a call that may close the socket.
 */
#include "fake_backend.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace tillora::testing {

namespace {

const QString kApiPrefix = QStringLiteral("/api");
constexpr int kMaxRequestBytes = 16 * 1024 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Frames data for chunked transfer: the size in hex, then the bytes, so 26 bytes start with "1a".
// Empty data gives "0\r\n\r\n", which is the end marker, so an empty chunk ends the stream for the
// client.
QByteArray chunk(const QByteArray &data)
{
    return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
}

} // namespace

// Undefined stands for a body that is empty, does not parse or is neither an object nor a list.
QJsonValue RecordedRequest::json() const
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Undefined);
}

// An undefined value leaves the body empty. A scalar goes through a one-element list: 5 becomes
// "[5]", mid(1) gives "5]" and chopped(1) gives "5".
FakeResponse FakeResponse::json(int status, const QJsonValue &body)
{
    FakeResponse r;
    r.status = status;
    if (body.isObject())
        r.body = QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    else if (body.isArray())
        r.body = QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact);
    else if (!body.isUndefined())
        // A bare value: wrap and unwrap so that scalars are written as JSON too.
        r.body = QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return r;
}

FakeResponse FakeResponse::error(int status, const QString &code, const QString &message)
{
    QJsonObject body{{QStringLiteral("message"), message}};
    if (!code.isEmpty())
        body.insert(QStringLiteral("code"), code);
    return json(status, body);
}

FakeResponse FakeResponse::dropped()
{
    FakeResponse r;
    r.drop = true;
    return r;
}

FakeResponse FakeResponse::truncated(const QByteArray &body, int sentBytes)
{
    FakeResponse r;
    r.body = body;
    r.cutAfter = sentBytes;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return r;
}

FakeResponse FakeResponse::eventStream(QList<QByteArray> chunks)
{
    FakeResponse r;
    r.stream = true;
    r.chunks = std::move(chunks);
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/event-stream")));
    r.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("no-cache")));
    return r;
}

FakeResponse FakeResponse::generated(qint64 bytes, bool chunked)
{
    FakeResponse r;
    // At least two bytes, because the body must hold both its opening and its closing bracket.
    r.generatedBytes = std::max<qint64>(bytes, 2);
    r.generatedChunked = chunked;
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json; charset=utf-8")));
    return r;
}

// Appends without looking for the name, so a header the answer already has, such as the
// Content-Type from json(), goes out twice.
FakeResponse &FakeResponse::withHeader(QByteArray name, QByteArray value)
{
    headers.append(qMakePair(std::move(name), std::move(value)));
    return *this;
}

FakeResponse &FakeResponse::after(int milliseconds)
{
    delayMs = milliseconds;
    return *this;
}

FakeBackend::FakeBackend(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            // The entry must exist before the signals are connected, since the slots find their
            // state through it and return when there is none.
            m_connections.insert(socket, Connection{});
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pumpGenerated(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_connections.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

// Cuts the sockets' signals to this object while m_connections still exists, so that a disconnect
// during teardown cannot reach the slot that removes entries from it.
FakeBackend::~FakeBackend()
{
    for (QTcpSocket *socket : m_connections.keys())
        socket->disconnect(this);
}

bool FakeBackend::start(quint16 port) { return m_server->listen(QHostAddress::LocalHost, port); }

quint16 FakeBackend::port() const { return m_server->serverPort(); }

// Meaningful only after start() has succeeded; until then the port is 0.
QString FakeBackend::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api").arg(port()); }

QStringList FakeBackend::splitPath(const QString &path) { return path.split(QLatin1Char('/'), Qt::SkipEmptyParts); }

// One spelling per route, however it was written ("products/:id/" is "/products/:id").
QString FakeBackend::routeName(const QString &path) { return QLatin1Char('/') + splitPath(path).join(QLatin1Char('/')); }

// Finds the route with the same method, segments and wildcard flag, or adds an empty one.
// Parameter names count, so "/a/:id" and "/a/:name" are two routes. The reference points into
// m_routes: use it at once, as adding another route may move the list.
FakeBackend::Route &FakeBackend::routeFor(const QString &method, const QString &path)
{
    QStringList segments = splitPath(path);
    bool wildcard = false;
    if (!segments.isEmpty() && segments.last() == QLatin1String("*")) {
        segments.removeLast();
        wildcard = true;
    }
    for (Route &route : m_routes) {
        if (route.method == method && route.segments == segments && route.wildcard == wildcard)
            return route;
    }
    m_routes.append(Route{method, segments, wildcard, {}, {}});
    return m_routes.last();
}

// Sets only the handler, so answers already queued on the route are still given first.
void FakeBackend::on(const QString &method, const QString &path, FakeResponse response)
{
    routeFor(method, path).handler = [response](const RecordedRequest &) { return response; };
}

void FakeBackend::on(const QString &method, const QString &path, Handler handler)
{
    routeFor(method, path).handler = std::move(handler);
}

// A route that has only queued answers goes back to a 404 ("Nothing scripted") once they are used
// up.
void FakeBackend::enqueue(const QString &method, const QString &path, FakeResponse response)
{
    routeFor(method, path).queued.append(std::move(response));
}

// Queued answers go with their routes; recorded requests and open connections stay.
void FakeBackend::clearRoutes() { m_routes.clear(); }

QList<RecordedRequest> FakeBackend::requestsTo(const QString &method, const QString &path) const
{
    const QString route = routeName(path);
    QList<RecordedRequest> found;
    for (const RecordedRequest &r : m_requests) {
        // The path is compared as written, but the route in its normal spelling: "products/:id/"
        // finds its requests, while "products/p-1/" does not match the recorded "/products/p-1".
        if (r.method == method && (r.path == path || (!r.route.isEmpty() && r.route == route)))
            found.append(r);
    }
    return found;
}

FakeBackend::Route *FakeBackend::findRoute(const QString &method, const QString &path, QHash<QString, QString> *params)
{
    const QStringList segments = splitPath(path);
    // Exact routes win over patterns, patterns over wildcards.
    Route *best = nullptr;
    int bestScore = -1;
    for (Route &route : m_routes) {
        if (route.method != method)
            continue;
        if (route.wildcard ? segments.size() < route.segments.size() : segments.size() != route.segments.size())
            continue;
        QHash<QString, QString> found;
        int score = route.wildcard ? 0 : 1000;
        bool match = true;
        for (int i = 0; i < route.segments.size(); ++i) {
            const QString &want = route.segments[i];
            if (want.startsWith(QLatin1Char(':'))) {
                found.insert(want.mid(1), segments[i]);
            } else if (want == segments[i]) {
                score += 1;
            } else {
                match = false;
                break;
            }
        }
        if (match && score > bestScore) {
            best = &route;
            bestScore = score;
            *params = found;
        }
    }
    return best;
}

void FakeBackend::onReadyRead(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->buffer.append(socket->readAll());
    // The limit covers all unprocessed bytes of the connection, headers included, not just one
    // body.
    if (it->buffer.size() > kMaxRequestBytes) {
        respond(socket, FakeResponse::error(413, QString(), QStringLiteral("Request too large")), QString());
        socket->disconnectFromHost();
        return;
    }
    processBuffer(socket);
}

// Handles at most one request per pass and returns without touching the buffer while that request
// is incomplete, so it can be called again whenever more bytes come.
void FakeBackend::processBuffer(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end() || it->busy || it->streaming)
        return;
    Connection &connection = *it;
    const int headerEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return;

    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes.
    const QList<QByteArray> lines = connection.buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    RecordedRequest request;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // A missing header reads as 0, so such a request ends at the blank line. The 4 below is the
    // length of that blank line's "\r\n\r\n": with headerEnd 60 and length 10, the request is
    // complete at 74 bytes.
    const qsizetype length = request.header("content-length").toLongLong();
    if (connection.buffer.size() < headerEnd + 4 + length)
        return; // the body is still coming
    request.body = connection.buffer.mid(headerEnd + 4, length);
    // Must happen before answering: respond can lead back into processBuffer, which would
    // otherwise read the same request again.
    connection.buffer.remove(0, headerEnd + 4 + length);

    request.method = QString::fromLatin1(requestLine.value(0));
    const QByteArray target = requestLine.value(1);
    const int q = target.indexOf('?');
    request.rawPath = QString::fromLatin1(q >= 0 ? target.left(q) : target);
    if (q >= 0)
        request.query = QUrlQuery(QString::fromLatin1(target.mid(q + 1)));
    // The recorded path is fully decoded, so "/api/products/a%2Fb" becomes "/products/a/b". The
    // prefix goes only as a whole segment: "/apix" stays as it is.
    QString path = QUrl::fromPercentEncoding(request.rawPath.toLatin1());
    if (path.startsWith(kApiPrefix + QLatin1Char('/')) || path == kApiPrefix)
        path = path.mid(kApiPrefix.size());
    request.path = path.isEmpty() ? QStringLiteral("/") : path;

    // Route on the encoded segments, so that "a%2Fb" stays one segment; params are decoded.
    QString routedPath = request.rawPath;
    if (routedPath.startsWith(kApiPrefix + QLatin1Char('/')))
        routedPath = routedPath.mid(kApiPrefix.size());
    Route *route = findRoute(request.method, routedPath, &request.params);
    if (route)
        request.route = routeName((route->segments + (route->wildcard ? QStringList{QStringLiteral("*")} : QStringList()))
                                      .join(QLatin1Char('/')));
    for (auto p = request.params.begin(); p != request.params.end(); ++p)
        *p = QUrl::fromPercentEncoding(p->toLatin1());

    // Recorded before the answer is chosen, so a handler already finds this request in requests(),
    // and one without a route is kept as well.
    m_requests.append(request);
    emit requestReceived(request);

    FakeResponse response;
    if (!route) {
        response = FakeResponse::error(404, QStringLiteral("NOT_FOUND"),
                                       QStringLiteral("No route for %1 %2").arg(request.method, request.path));
    } else if (!route->queued.isEmpty()) {
        response = route->queued.takeFirst();
    } else if (route->handler) {
        response = route->handler(request);
    } else {
        response = FakeResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Nothing scripted"));
    }

    // Busy keeps later requests on this connection waiting, so answers leave in the order the
    // requests came. The socket may be gone when the timer fires, hence the guard and the fresh
    // lookup.
    if (response.delayMs > 0) {
        connection.busy = true;
        QPointer<QTcpSocket> guard(socket);
        const QString requestPath = request.path;
        QTimer::singleShot(response.delayMs, this, [this, guard, response, requestPath] {
            if (!guard)
                return;
            auto c = m_connections.find(guard.data());
            if (c == m_connections.end())
                return;
            // Cleared before respond, because a generated answer sets it again; clearing it
            // afterwards would let the next request in halfway through that body.
            c->busy = false;
            respond(guard.data(), response, requestPath);
            processBuffer(guard.data());
        });
        return;
    }
    respond(socket, response, request.path);
    // Takes up a request that arrived along with this one. It returns at once if the answer
    // dropped the connection, opened a stream or is still being generated.
    processBuffer(socket);
}

// The first kind that applies decides: drop, stream, generated, cut, then plain body. The head is
// left without its blank line, since each kind adds its own length or chunking headers.
void FakeBackend::respond(QTcpSocket *socket, const FakeResponse &response, const QString &path)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    if (response.drop) {
        // Abort emits disconnected, which removes the entry, so the iterator must not be used
        // after this.
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status) + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (response.stream) {
        head += "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n";
        socket->write(head);
        for (const QByteArray &c : response.chunks)
            socket->write(chunk(c));
        // Set before streamOpened is emitted, so that a slot can already count this stream or push
        // to it.
        it->streaming = true;
        it->streamPath = path;
        emit streamOpened(path);
        return;
    }
    if (response.generatedBytes >= 0) {
        head += response.generatedChunked
                    ? QByteArray("Transfer-Encoding: chunked\r\n")
                    : "Content-Length: " + QByteArray::number(response.generatedBytes) + "\r\n";
        socket->write(head + "Connection: keep-alive\r\n\r\n");
        it->busy = true; // the next request on this connection waits for the whole body
        it->generatedLeft = response.generatedBytes;
        it->generatedSize = response.generatedBytes;
        it->generatedChunked = response.generatedChunked;
        pumpGenerated(socket);
        return;
    }
    head += "Content-Length: " + QByteArray::number(response.body.size());
    // With a body of 100 bytes and cutAfter 40, the head announces 100 and 40 follow. A cut at or
    // past the end falls through to the plain answer.
    if (response.cutAfter >= 0 && response.cutAfter < response.body.size()) {
        // What a server that dies mid-answer leaves behind: the bytes written so far, then,
        // a moment later, a reset connection.
        socket->write(head + "\r\nConnection: close\r\n\r\n" + response.body.left(response.cutAfter));
        // Hands the bytes to the system now, since abort() throws away what is still in the
        // socket's own buffer.
        socket->flush();
        QTimer::singleShot(5, socket, [socket] { socket->abort(); });
        return;
    }
    socket->write(head + "\r\nConnection: keep-alive\r\n\r\n" + response.body);
}

// Keeps a little ahead of the client: more goes out only as what was written leaves.
void FakeBackend::pumpGenerated(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end() || it->generatedLeft <= 0)
        return;
    constexpr qint64 kPiece = 64 * 1024;
    constexpr qint64 kAhead = 256 * 1024;
    // A body of 200000 bytes goes out as three pieces of 65536 and one of 3392. The loop stops
    // once 256 KiB wait in the socket; bytesWritten then calls this method again.
    while (it->generatedLeft > 0 && socket->bytesToWrite() < kAhead) {
        const qint64 offset = it->generatedSize - it->generatedLeft;
        const qint64 n = std::min(kPiece, it->generatedLeft);
        QByteArray piece(n, ' ');
        // Only the piece at offset 0 opens the list and only the one reaching the full size closes
        // it; a small body has both in a single piece.
        if (offset == 0)
            piece[0] = '[';
        if (offset + n == it->generatedSize)
            piece[n - 1] = ']';
        socket->write(it->generatedChunked ? chunk(piece) : piece);
        it->generatedLeft -= n;
        // Counts body bytes only, without the chunk framing.
        m_generatedSent += n;
    }
    if (it->generatedLeft > 0)
        return;
    if (it->generatedChunked)
        socket->write("0\r\n\r\n");
    it->busy = false;
    // Requests received during the body were left in the buffer, and no new readyRead need come
    // for them.
    processBuffer(socket);
}

// An empty path counts all streams. Otherwise it must equal the decoded request path without
// "/api"; a pattern such as "/events/:id" matches nothing here.
int FakeBackend::openStreams(const QString &path) const
{
    int n = 0;
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->streaming && (path.isEmpty() || it->streamPath == path))
            ++n;
    }
    return n;
}

void FakeBackend::pushToStreams(const QString &path, const QByteArray &data)
{
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->streaming && (path.isEmpty() || it->streamPath == path))
            it.key()->write(chunk(data));
    }
}

void FakeBackend::closeStreams(const QString &path)
{
    // Works on a copy of the keys, as closing a socket can remove its entry from the hash during
    // the loop.
    const auto sockets = m_connections.keys();
    for (QTcpSocket *socket : sockets) {
        const Connection &c = m_connections.value(socket);
        if (c.streaming && (path.isEmpty() || c.streamPath == path)) {
            socket->write("0\r\n\r\n");
            socket->disconnectFromHost();
        }
    }
}

void FakeBackend::dropAllConnections()
{
    const auto sockets = m_connections.keys();
    for (QTcpSocket *socket : sockets)
        socket->abort();
}

} // namespace tillora::testing
