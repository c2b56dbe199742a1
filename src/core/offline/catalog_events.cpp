#include "catalog_events.h"

#include "core/network/http_client.h"
#include "core/network/http_types.h"

#include <algorithm>

namespace tillora {

namespace {

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length a UTF-8 sequence announces by its first byte (1 for anything that is not a
// valid lead byte: the check of the whole line decides about those).
int sequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    if ((byte & 0xE0) == 0xC0)
        return 2;
    if ((byte & 0xF0) == 0xE0)
        return 3;
    if ((byte & 0xF8) == 0xF0)
        return 4;
    return 1;
}

// Drops a character the cut left incomplete at the end.
void dropIncompleteTail(QByteArray &bytes)
{
    const qsizetype size = bytes.size();
    for (qsizetype start = size - 1; start >= 0 && start >= size - 4; --start) {
        if (isContinuation(bytes.at(start)))
            continue;
        if (size - start < sequenceLength(bytes.at(start)))
            bytes.truncate(start);
        return;
    }
}

} // namespace

// --- lines -----------------------------------------------------------------------------------

void EventStreamLines::append(QByteArrayView bytes)
{
    if (m_cut || bytes.isEmpty())
        return;
    const qsizetype room = kMaxLineBytes - m_line.size();
    if (bytes.size() <= room) {
        m_line.append(bytes);
        return;
    }
    m_line.append(bytes.first(room));
    dropIncompleteTail(m_line);
    m_cut = true;
}

bool EventStreamLines::endLine(Result &result)
{
    const bool valid = QByteArrayView(m_line).isValidUtf8();
    if (valid && m_line.startsWith("data:"))
        ++result.dataLines;
    m_line.clear();
    m_cut = false;
    if (!valid) {
        m_broken = true;
        result.broken = true;
    }
    return valid;
}

EventStreamLines::Result EventStreamLines::feed(QByteArrayView chunk)
{
    Result result;
    result.broken = m_broken;
    if (m_broken)
        return result;
    const char *at = chunk.data();
    const char *const end = at + chunk.size();
    while (at != end) {
        if (m_afterCr) {
            m_afterCr = false;
            if (*at == '\n') { // the LF of a CRLF that was split between chunks
                ++at;
                continue;
            }
        }
        const char *lineEnd = std::find_if(at, end, [](char c) { return c == '\n' || c == '\r'; });
        append(QByteArrayView(at, lineEnd - at));
        if (lineEnd == end)
            break;
        if (!endLine(result))
            return result;
        if (*lineEnd == '\r') {
            if (lineEnd + 1 != end && lineEnd[1] == '\n')
                ++lineEnd;
            else if (lineEnd + 1 == end)
                m_afterCr = true;
        }
        at = lineEnd + 1;
    }
    return result;
}

EventStreamLines::Result EventStreamLines::finish()
{
    Result result;
    result.broken = m_broken;
    if (!m_broken && (!m_line.isEmpty() || m_cut))
        endLine(result);
    m_afterCr = false;
    return result;
}

// --- the connection ----------------------------------------------------------------------------

CatalogEvents::CatalogEvents(std::function<void()> onRing, HttpClient &client, TimerFactory &timers, QObject *parent)
    : QObject(parent), m_onRing(std::move(onRing)), m_client(client),
      m_reconnectTimer(timers.create(TimerFactory::Mode::SingleShot))
{
}

CatalogEvents::~CatalogEvents()
{
    stop();
}

void CatalogEvents::start()
{
    if (m_running)
        return;
    m_running = true;
    m_retryDelay = kFirstRetryDelay;
    ++m_generation;
    connectFor(m_generation);
}

void CatalogEvents::stop()
{
    ++m_generation;
    m_running = false;
    m_hadConnection = false;
    m_reconnectTimer->stop();
    // Cancelling ends the request, or the stream, from the event loop; its coroutine then
    // finds its generation gone and ends without reconnecting.
    if (const std::shared_ptr<CancelHandle> cancel = std::move(m_cancel))
        cancel->cancel();
    if (const std::shared_ptr<ResponseStream> stream = std::move(m_stream))
        stream->cancel();
}

void CatalogEvents::connectFor(quint64 generation)
{
    if (!isCurrent(generation))
        return;
    runConnection(generation); // runs on by itself; it catches everything
}

void CatalogEvents::ring(quint64 generation)
{
    if (isCurrent(generation) && m_onRing)
        m_onRing();
}

QCoro::Task<void> CatalogEvents::runConnection(quint64 generation)
{
    QPointer<CatalogEvents> self(this);
    auto cancel = std::make_shared<CancelHandle>();
    m_cancel = cancel;

    RequestOptions options;
    options.method = "GET";
    options.path = kPath;
    options.headers.set("Accept", "text/event-stream");
    options.extra.noCache = true;
    options.receiveTimeout = kReceiveTimeout;
    options.cancelHandle = cancel;

    try {
        // A named task: GCC 12 destroys temporaries inside a co_await expression twice.
        QCoro::Task<ApiResponse> request = m_client.stream(std::move(options));
        ApiResponse response = co_await std::move(request);
        if (!self || !self->isCurrent(generation)) {
            if (response.stream)
                response.stream->cancel();
            co_return;
        }
        const std::shared_ptr<ResponseStream> stream = response.stream;
        if (stream) {
            m_stream = stream;
            m_retryDelay = kFirstRetryDelay;
            const bool reconnected = m_hadConnection;
            m_hadConnection = true;
            emit connected();
            if (reconnected)
                ring(generation);

            EventStreamLines lines;
            bool ended = false;
            while (self && self->isCurrent(generation) && !ended) {
                std::optional<QByteArray> chunk = co_await stream->next();
                if (!self || !self->isCurrent(generation))
                    co_return;
                EventStreamLines::Result read = chunk ? lines.feed(*chunk) : lines.finish();
                ended = !chunk || read.broken;
                for (int i = 0; i < read.dataLines && self && self->isCurrent(generation); ++i)
                    ring(generation);
            }
            if (!self || !self->isCurrent(generation))
                co_return;
            stream->cancel(); // a broken stream is left; an ended one is already closed
            if (m_stream == stream)
                m_stream.reset();
        }
    } catch (const HttpClientError &error) {
        if (!self || !self->isCurrent(generation))
            co_return;
        if (error.statusCode() == 401 || error.statusCode() == 403) {
            stop(); // the session may not read the stream: no retry until the next start
            co_return;
        }
    } catch (...) {
        // Any other failure (an address the client refuses) is one more failed attempt.
        if (!self || !self->isCurrent(generation))
            co_return;
    }
    if (m_cancel == cancel)
        m_cancel.reset();
    m_stream.reset();
    scheduleReconnect(generation);
}

void CatalogEvents::scheduleReconnect(quint64 generation)
{
    if (!isCurrent(generation))
        return;
    m_reconnectTimer->start(m_retryDelay, [this, generation] { connectFor(generation); });
    m_retryDelay = std::min(m_retryDelay * 2, kMaxRetryDelay);
}

} // namespace tillora
