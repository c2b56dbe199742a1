#pragma once

#include "platform/timers.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace tillora {

class CancelHandle;
class HttpClient;
class ResponseStream;

// Splits a server-sent event stream into lines as its chunks arrive and counts the "data:"
// lines. A line ends at LF, CR or CRLF, also when the CR and the LF come in different chunks.
//
// A line longer than kMaxLineBytes keeps its first kMaxLineBytes (cut before a UTF-8
// character, never inside one) and drops the rest up to its end, so one endless line can
// neither fill the memory nor fail the stream. Kept bytes must be valid UTF-8; the first line
// that is not marks the stream as broken.
class EventStreamLines {
public:
    static constexpr qsizetype kMaxLineBytes = 64 * 1024;

    struct Result {
        int dataLines = 0;   // "data:" lines completed by the chunk, before any broken one
        bool broken = false; // a line was not valid UTF-8; nothing after it counts
    };

    Result feed(QByteArrayView chunk);
    // The stream ended: the unterminated last line, if any, counts as a line.
    Result finish();

    bool isBroken() const { return m_broken; }

private:
    void append(QByteArrayView bytes);
    bool endLine(Result &result);

    QByteArray m_line;
    bool m_cut = false;
    bool m_afterCr = false;
    bool m_broken = false;
};

// Holds the catalogue change stream (GET "/products/events") open while started and calls
// the ring callback for every event line, without reading the events' content. A stream that
// ends or fails is opened again after a delay that starts at 1 s, doubles to at most 30 s and
// falls back to 1 s once a connection is made; every reconnect after an earlier connection
// rings once, since changes may have been missed meanwhile. A 401 or 403 answer stops it
// until the next start.
//
// Each start and stop begins a new generation; answers, lines and timers of an older one are
// ignored, so a late answer can never revive a stopped stream or double a running one.
class CatalogEvents : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstRetryDelay{1000};
    static constexpr std::chrono::milliseconds kMaxRetryDelay{30000};
    // Without a byte for this long (the server sends keep-alive comments) the stream counts
    // as lost.
    static constexpr std::chrono::milliseconds kReceiveTimeout{70000};
    static inline const QString kPath = QStringLiteral("/products/events");

    // client: the shared client (ApiClient::client()) in the app. The client and the timers
    // must outlive this object.
    CatalogEvents(std::function<void()> onRing, HttpClient &client, TimerFactory &timers = TimerFactory::system(),
                  QObject *parent = nullptr);
    ~CatalogEvents() override;

    // Nothing when running; otherwise connects with a fresh 1 s delay.
    void start();
    // Cancels the open request or stream and a pending reconnect.
    void stop();

    bool isRunning() const { return m_running; }
    bool hadConnection() const { return m_hadConnection; }
    // The wait before the next reconnect.
    std::chrono::milliseconds retryDelay() const { return m_retryDelay; }
    quint64 generation() const { return m_generation; }

signals:
    // A connection was made (the stream's headers arrived with a success status).
    void connected();

private:
    bool isCurrent(quint64 generation) const { return m_running && m_generation == generation; }
    void connectFor(quint64 generation);
    QCoro::Task<void> runConnection(quint64 generation);
    void ring(quint64 generation);
    void scheduleReconnect(quint64 generation);

    std::function<void()> m_onRing;
    HttpClient &m_client;
    std::unique_ptr<AppTimer> m_reconnectTimer;

    quint64 m_generation = 0;
    bool m_running = false;
    bool m_hadConnection = false;
    std::chrono::milliseconds m_retryDelay = kFirstRetryDelay;
    std::shared_ptr<CancelHandle> m_cancel;
    std::shared_ptr<ResponseStream> m_stream;
};

} // namespace tillora
