#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrlQuery>

#include <functional>

class QTcpServer;
class QTcpSocket;

namespace tillora::testing {

// One request as the fake back-end received it.
struct RecordedRequest {
    QString method;
    // Without the "/api" base, percent-decoded: "/products/sync".
    QString path;
    // As sent, still percent-encoded: "/api/products/a%2Fb".
    QString rawPath;
    QUrlQuery query;
    // Header names in lower case.
    QHash<QByteArray, QByteArray> headers;
    QByteArray body;
    // Values of ":name" segments of the matched route.
    QHash<QString, QString> params;
    // The route that answered, as registered ("/products/:id"); empty when none did.
    QString route;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
    bool hasHeader(const QByteArray &name) const { return headers.contains(name.toLower()); }
    QJsonValue json() const;
};

// What a route answers.
struct FakeResponse {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    // Answer only after this many milliseconds.
    int delayMs = 0;
    // Close the connection without answering.
    bool drop = false;
    // Send only this many bytes of the body, then reset the connection; the head still
    // announces the whole body in Content-Length. Negative: the whole body.
    int cutAfter = -1;
    // Keep the connection open as a chunked stream (server-sent events); the chunks go out
    // at once, pushToStreams() sends more, closeStreams() ends it.
    bool stream = false;
    QList<QByteArray> chunks;
    // A body of this many bytes made as it goes out and never held whole (a JSON list of
    // spaces: "[", blanks, "]"), written only as fast as the client takes it; chunked when
    // `generatedChunked`, else announced in Content-Length. Negative: none.
    qint64 generatedBytes = -1;
    bool generatedChunked = false;

    static FakeResponse json(int status, const QJsonValue &body);
    static FakeResponse json(const QJsonValue &body) { return json(200, body); }
    static FakeResponse error(int status, const QString &code, const QString &message);
    static FakeResponse dropped();
    // A 200 answer of `body` whose connection is reset after `sentBytes` of it.
    static FakeResponse truncated(const QByteArray &body, int sentBytes);
    static FakeResponse eventStream(QList<QByteArray> chunks = {});
    // A 200 JSON answer of `bytes` bytes, made as it goes out (see generatedBytes).
    static FakeResponse generated(qint64 bytes, bool chunked);
    FakeResponse &withHeader(QByteArray name, QByteArray value);
    FakeResponse &after(int milliseconds);
};

// A small HTTP/1.1 server on loopback that tests script per route and that records every
// request. Routes are "METHOD /path" with ":name" segments and a trailing "*". The same code,
// seeded with the demo shop, is the demo back-end behind scripts/run.sh.
class FakeBackend : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<FakeResponse(const RecordedRequest &)>;

    explicit FakeBackend(QObject *parent = nullptr);
    ~FakeBackend() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool start(quint16 port = 0);
    quint16 port() const;
    // "http://127.0.0.1:<port>/api": the API base for the client.
    QString baseUrl() const;

    // The standing answer of a route (replaces an earlier one).
    void on(const QString &method, const QString &path, FakeResponse response);
    void on(const QString &method, const QString &path, Handler handler);
    // Answers given once each, in order, before the standing answer takes over.
    void enqueue(const QString &method, const QString &path, FakeResponse response);
    void clearRoutes();

    QList<RecordedRequest> requests() const { return m_requests; }
    // The requests to one path ("/products/p-1"), or those a route answered when `path` is a
    // route ("/products/:id"): a request an exact route took ("/products/sync") is not also
    // counted under the pattern it fits.
    QList<RecordedRequest> requestsTo(const QString &method, const QString &path) const;
    int count(const QString &method, const QString &path) const { return requestsTo(method, path).size(); }
    void clearRequests() { m_requests.clear(); }

    // Open event streams, of one path or of all.
    int openStreams(const QString &path = {}) const;
    void pushToStreams(const QString &path, const QByteArray &chunk);
    void closeStreams(const QString &path = {});
    // Cuts every open connection (a dropped network).
    void dropAllConnections();
    // Body bytes of generated answers handed to the network so far, all connections together.
    qint64 generatedBytesSent() const { return m_generatedSent; }

signals:
    void requestReceived(const tillora::testing::RecordedRequest &request);
    void streamOpened(const QString &path);

private:
    struct Route {
        QString method;
        QStringList segments;
        bool wildcard = false;
        Handler handler;
        QList<FakeResponse> queued;
    };
    struct Connection {
        QByteArray buffer;
        bool busy = false;
        bool streaming = false;
        QString streamPath;
        // What a generated body still has to send.
        qint64 generatedLeft = 0;
        qint64 generatedSize = 0;
        bool generatedChunked = false;
    };

    Route *findRoute(const QString &method, const QString &path, QHash<QString, QString> *params);
    Route &routeFor(const QString &method, const QString &path);
    void onReadyRead(QTcpSocket *socket);
    void processBuffer(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const FakeResponse &response, const QString &path);
    void pumpGenerated(QTcpSocket *socket);
    static QStringList splitPath(const QString &path);
    static QString routeName(const QString &path);

    QTcpServer *m_server;
    QList<Route> m_routes;
    QList<RecordedRequest> m_requests;
    QHash<QTcpSocket *, Connection> m_connections;
    qint64 m_generatedSent = 0;
};

} // namespace tillora::testing
