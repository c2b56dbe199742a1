#include "sync_engine.h"

#include "core/db/app_database.h"
#include "core/network/api_cache_manager.h"
#include "core/network/http_client.h"
#include "domain/json_reader.h"
#include "platform/app_lifecycle.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tillora {

namespace {

// The text a server value is stored as: a text as it is, a number as its digits, anything
// else as compact JSON. Null (or no value) is nothing.
std::optional<QString> storedText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: return std::nullopt;
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: return JsonReader::numberText(value);
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object: return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
    return std::nullopt;
}

// "retry-after" as a whole number of seconds (digits only); anything else (a date, a
// fraction, a sign) is nothing.
std::optional<qint64> retryAfterSeconds(const HttpClientError &error)
{
    if (!error.response())
        return std::nullopt;
    const QString text = error.response()->headers.text("retry-after").trimmed();
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return text.toLongLong();
}

// Drops the cached answers of the store a delivered row belonged to.
void invalidateStoreCache(const QString &storeId)
{
    ApiCacheManager::instance().invalidateStore(storeId);
}

const QByteArray kAuthorizationHeader = "Authorization";

// How many deliveries of a drain one mark may wait for, and for how long at most.
constexpr qsizetype kMarksPerWrite = 16;
constexpr std::chrono::milliseconds kMarkDelay{200};

bool isMaintenance(const HttpClientError &error)
{
    return error.statusCode() == 503 && ApiErrorBody::from(error).code == QLatin1String("MAINTENANCE_MODE");
}

// What the cashier's books miss when a write is given up on: which row, never its payload.
QString givenUpText(const OutboxData &row, int statusCode)
{
    return QStringLiteral("an outbox write was refused 10 times and is kept as failed until someone sends it "
                          "again: row %1, kind %2, endpoint %3, last status %4")
        .arg(row.id)
        .arg(row.kind, row.endpoint, statusCode > 0 ? QString::number(statusCode) : QStringLiteral("none"));
}

// A 2xx answer whose body is not JSON: which row and what came, never the payload or the body.
QString notAnAnswerText(const OutboxData &row, const ApiResponse &response)
{
    const QString type = response.headers.text("content-type").trimmed();
    return QStringLiteral("a delivery was answered %1 with a body that is not JSON (content type %2): the server "
                          "or something in front of it did not take the write; row %3 stays pending and goes "
                          "again with its id")
        .arg(response.statusCode)
        .arg(type.isEmpty() ? QStringLiteral("none") : type.left(80))
        .arg(row.id);
}

QCoro::Task<void> drainDetached(QPointer<SyncEngine> engine)
{
    if (!engine)
        co_return;
    try {
        co_await engine->drain();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SyncEngine.drain"));
    }
}

bool inBackoff(const OutboxData &row, const QDateTime &now)
{
    if (row.retryCount == 0 || !row.lastAttemptAt)
        return false;
    const qint64 wait = SyncEngine::backoffFor(row.retryCount).count();
    return now < row.lastAttemptAt->toUtc().addSecs(wait);
}

} // namespace

// What a success answer carries, when its body is an object: "receiptNumber" and
// "conflicts". Any other body carries neither.
SyncEngine::Answer SyncEngine::readAnswer(const QJsonValue &body)
{
    Answer answer;
    if (!body.isObject())
        return answer;
    const QJsonObject object = body.toObject();
    answer.receipt = storedText(object.value(QStringLiteral("receiptNumber")));
    const QJsonValue conflicts = object.value(QStringLiteral("conflicts"));
    if (conflicts.isArray()) {
        QStringList texts;
        for (const QJsonValue &item : conflicts.toArray())
            texts.append(storedText(item).value_or(QStringLiteral("null")));
        answer.conflicts = texts;
    }
    return answer;
}

// record() started beside the drain; completes with its failure, or null.
Completer<std::exception_ptr> SyncEngine::recordDetached(SyncEngine *engine, QList<Delivered> delivered)
{
    Completer<std::exception_ptr> done;
    [](QPointer<SyncEngine> engine, QList<Delivered> delivered,
       Completer<std::exception_ptr> done) -> QCoro::Task<void> {
        std::exception_ptr failure;
        try {
            if (engine) {
                QCoro::Task<void> recording = engine->record(std::move(delivered));
                co_await std::move(recording);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        done.complete(failure);
    }(engine, std::move(delivered), done);
    return done;
}

SyncEngine::SyncEngine(AppDatabase &database, HttpClient &client, ConnectivityMonitor &connectivity,
                       AppLifecycle &lifecycle, TimerFactory &timers, const Clock &clock, QObject *parent)
    : QObject(parent), m_database(&database), m_client(client), m_connectivity(connectivity), m_lifecycle(lifecycle),
      m_timers(timers), m_clock(clock)
{
}

SyncEngine::~SyncEngine()
{
    // Immediate pushes waiting for a drain resume, see the engine gone, and end.
    if (m_drainEnded)
        m_drainEnded->complete(false);
}

void SyncEngine::endDrain()
{
    m_draining = false;
    if (m_drainEnded) {
        m_drainEnded->complete(true);
        m_drainEnded.reset();
    }
}

std::chrono::seconds SyncEngine::backoffFor(qint64 n)
{
    if (n < 1)
        return std::chrono::seconds(0);
    const qint64 exponent = std::min<qint64>(n, 20) - 1;
    return std::min(std::chrono::seconds(qint64(1) << exponent), kMaxBackoff);
}

QDateTime SyncEngine::now() const
{
    return m_clock.now();
}

bool SyncEngine::isPaused() const
{
    const QDateTime at = now();
    return (m_backoffUntil && at < *m_backoffUntil) || (m_serverWaitUntil && at < *m_serverWaitUntil);
}

bool SyncEngine::mayDeliver() const
{
    if (m_draining || m_authPaused)
        return false;
    return !isPaused();
}

std::optional<QDateTime> SyncEngine::pausedUntil() const
{
    if (m_backoffUntil && m_serverWaitUntil)
        return std::max(*m_backoffUntil, *m_serverWaitUntil);
    return m_backoffUntil ? m_backoffUntil : m_serverWaitUntil;
}

void SyncEngine::clearConnectionBackoff()
{
    m_connectionFailures = 0;
    m_backoffUntil.reset();
}

bool SyncEngine::isHeartbeatActive() const
{
    return m_heartbeat && m_heartbeat->isActive();
}

void SyncEngine::start()
{
    if (!m_subscribedConnectivity) {
        m_subscribedConnectivity = true;
        m_online = hasConnection(m_connectivity.current());
        connect(&m_connectivity, &ConnectivityMonitor::changed, this, [this](const ConnectivityResults &results) {
            const bool online = hasConnection(results);
            // The back-off grew while there was no network at all; it says nothing about the
            // network that is back. A server's own wait still holds.
            if (online && !m_online)
                clearConnectionBackoff();
            m_online = online;
            if (online)
                startDrain();
        });
    }
    if (!m_subscribedLifecycle) {
        m_subscribedLifecycle = true;
        connect(&m_lifecycle, &AppLifecycle::resumed, this, [this] { startDrain(); });
    }
    startDrain();
}

void SyncEngine::startDrain()
{
    drainDetached(this);
}

void SyncEngine::resumeAfterLogin()
{
    m_authPaused = false;
    clearConnectionBackoff();
    m_serverWaitUntil.reset();
    // A drain still finishing (begun before the sign-out) may not have seen the rows written
    // since: one more after it.
    runDetached(drainAfterCurrent(), QStringLiteral("SyncEngine.resumeAfterLogin"));
}

void SyncEngine::pauseUntilLogin()
{
    m_authPaused = true;
    ++m_pauseEpoch;
    m_heartbeat.reset();
}

void SyncEngine::sendNow(const QString &storeId)
{
    runDetached(sendNowTask(storeId), QStringLiteral("SyncEngine.sendNow"));
}

QCoro::Task<void> SyncEngine::sendNowTask(QString storeId)
{
    QPointer<SyncEngine> self(this);
    // Someone at the counter sees the network up and asks: the back-off of the connection
    // failures is not a reason to keep them waiting. The server's wait and a sign-in are.
    clearConnectionBackoff();
    QPointer<AppDatabase> database = m_database;
    if (!storeId.isEmpty() && database) {
        QCoro::Task<int> retry = database->retryFailed(storeId);
        co_await std::move(retry);
        if (!self)
            co_return;
    }
    // A drain under way read its rows before the failed ones came back: one more after it.
    QCoro::Task<void> run = drainAfterCurrent();
    co_await std::move(run);
}

QCoro::Task<void> SyncEngine::drainAfterCurrent()
{
    QPointer<SyncEngine> self(this);
    while (m_draining && m_drainEnded) {
        const Completer<bool> ended = *m_drainEnded;
        const bool alive = co_await ended;
        if (!self || !alive)
            co_return;
    }
    QCoro::Task<void> run = drain();
    co_await std::move(run);
}

void SyncEngine::publishRecorded(std::optional<StockDelta> delta)
{
    if (m_lastRecorded != delta) {
        m_lastRecorded = std::move(delta);
        emit lastRecordedChanged();
    }
    ++m_recordedCount;
    emit recordedCountChanged(m_recordedCount);
}

QVariant SyncEngine::lastRecordedValue() const
{
    return m_lastRecorded ? QVariant::fromValue(*m_lastRecorded) : QVariant();
}

QCoro::Task<void> SyncEngine::drain()
{
    if (!mayDeliver() || !m_database)
        co_return;
    m_draining = true;
    m_drainEnded = Completer<bool>();
    QPointer<SyncEngine> self(this);
    QPointer<AppDatabase> database = m_database;
    try {
        const QList<OutboxData> rows = co_await database->pendingSales();
        if (!self)
            co_return;
        // Rows an immediate push is posting are left to it. No push starts while this drain
        // runs, so the set taken now holds for the whole drain.
        const QSet<qint64> pushing = m_pushing;
        // One "now" for the back-off of every row of this drain.
        const QDateTime drainNow = now();
        // Marking rows delivered overlaps with posting the next ones: the database and the
        // server work side by side, and whatever was delivered while one mark was being written
        // goes into the next one. A long outbox so drains at the server's pace. Rows are still
        // posted one at a time, oldest first.
        // A mark is started once the next row's request is on its way, so the database's
        // commit never holds up the next request, and it takes a few deliveries at once (up
        // to kMarksPerWrite, or what came within kMarkDelay): a commit per row was the drain's
        // main cost beside the server's. A delivered row not yet marked when the app stops goes
        // again with its own id, which the server records once.
        std::optional<Completer<std::exception_ptr>> writing;
        QList<Delivered> waiting;
        QElapsedTimer waitingSince;
        std::exception_ptr recordFailure;
        const auto collectWrite = [&] {
            if (!writing || !writing->isCompleted())
                return;
            if (*writing->value() && !recordFailure)
                recordFailure = *writing->value();
            writing.reset();
        };
        const auto writeIfIdle = [&] {
            collectWrite();
            if (!writing && !waiting.isEmpty() && !recordFailure) {
                writing = recordDetached(this, std::move(waiting));
                waiting.clear();
            }
        };
        for (const OutboxData &row : rows) {
            // Signed out meanwhile: the rest waits for the next session.
            if (m_authPaused)
                break;
            if (inBackoff(row, drainNow) || pushing.contains(row.id))
                continue;
            collectWrite();
            // A database that cannot record a delivery ends the drain.
            if (recordFailure)
                break;
            QCoro::Task<Sent> sending = send(row); // under way from here
            if (waiting.size() >= kMarksPerWrite || (!waiting.isEmpty() && waitingSince.hasExpired(kMarkDelay.count())))
                writeIfIdle();
            Sent sent = co_await std::move(sending);
            if (!self)
                co_return;
            if (sent.answer) {
                if (waiting.isEmpty())
                    waitingSince.start();
                waiting.append(Delivered{row, std::move(*sent.answer)});
            }
            if (sent.outcome == Outcome::Stop)
                break;
        }
        while (writing || (!waiting.isEmpty() && !recordFailure)) {
            if (writing) {
                const std::exception_ptr failure = co_await *writing;
                if (!self)
                    co_return;
                if (failure && !recordFailure)
                    recordFailure = failure;
                writing.reset();
            }
            writeIfIdle();
        }
        if (recordFailure)
            std::rethrow_exception(recordFailure);
        if (database) {
            // The time the drain ends, not the time it began: a long drain prunes up to now.
            const DateTime cutoff(now().addSecs(-kPruneAge.count()));
            co_await database->pruneSyncedBefore(cutoff);
            if (!self)
                co_return;
        }
    } catch (...) {
        if (self)
            endDrain();
        throw;
    }
    endDrain();
    co_await rearmHeartbeat();
}

QCoro::Task<void> SyncEngine::pushImmediately(qint64 rowId)
{
    QPointer<SyncEngine> self(this);
    // Paused or offline: nothing to wait for. Otherwise a running drain is waited for (it read
    // its rows before this one was written, and it must not post a row beside this push), and
    // the guards are checked again after it: it may have ended in a pause.
    while (true) {
        if (m_authPaused || isPaused() || !m_database)
            co_return;
        if (!hasConnection(m_connectivity.current()))
            co_return;
        if (!m_draining)
            break;
        if (!m_drainEnded)
            co_return;
        const Completer<bool> ended = *m_drainEnded;
        co_await ended;
        if (!self)
            co_return;
    }
    // The same row already on its way (a second push for it) goes once.
    if (m_pushing.contains(rowId))
        co_return;
    m_pushing.insert(rowId);
    QPointer<AppDatabase> database = m_database;
    bool sent = false;
    try {
        const std::optional<OutboxData> row = co_await database->rowById(rowId);
        if (self && database && row && row->status == QLatin1String("pending")) {
            QCoro::Task<Outcome> pushing = push(*row);
            co_await std::move(pushing);
            sent = true;
        }
    } catch (...) {
        if (self)
            m_pushing.remove(rowId);
        throw;
    }
    if (!self)
        co_return;
    m_pushing.remove(rowId);
    if (sent)
        co_await rearmHeartbeat();
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::push(OutboxData row)
{
    QPointer<SyncEngine> self(this);
    QCoro::Task<Sent> sending = send(row);
    Sent sent = co_await std::move(sending);
    if (self && sent.answer) {
        QList<Delivered> delivered;
        delivered.append(Delivered{row, std::move(*sent.answer)});
        QCoro::Task<void> recording = record(std::move(delivered));
        co_await std::move(recording);
    }
    co_return sent.outcome;
}

QCoro::Task<SyncEngine::Sent> SyncEngine::send(OutboxData row)
{
    QPointer<SyncEngine> self(this);
    QPointer<AppDatabase> database = m_database;
    std::optional<HttpClientError> httpFailure;
    std::exception_ptr otherFailure;
    try {
        // The stored text is posted as it is (its key order is the caller's); it only has to
        // be a JSON object.
        (void)row.payload();
        RequestOptions options;
        options.method = "POST";
        options.path = row.endpoint;
        options.body = row.payloadJson.toUtf8();
        options.headers.set("x-store-id", row.storeId.toUtf8());
        const quint64 epoch = m_pauseEpoch;
        QCoro::Task<ApiResponse> request = m_client.request(std::move(options));
        const ApiResponse response = co_await std::move(request);
        if (!self || !database)
            co_return Sent{Outcome::Stop, std::nullopt};
        if (response.bodyIsText) {
            // Not the endpoint's answer (a web server, proxy or page fallback in front of the
            // API answered 200 with a page): nothing says the write was recorded. Like a server
            // error it concerns every row: the row stays pending, delivery pauses, and the row
            // goes again with the same id, which the server records once.
            ErrorReporter::report(notAnAnswerText(row, response), QStringLiteral("SyncEngine.drain row=") + row.endpoint);
            pauseConnection();
            co_return Sent{Outcome::Stop, std::nullopt};
        }
        // A pause another delivery set while this one was on its way stands: its failure is
        // newer news about the server than this success.
        if (epoch == m_pauseEpoch) {
            clearConnectionBackoff();
            m_serverWaitUntil.reset();
        }
        co_return Sent{Outcome::Next, readAnswer(response.data)};
    } catch (const HttpClientError &error) {
        httpFailure = error;
    } catch (...) {
        otherFailure = std::current_exception();
    }
    // The engine or the database went away (the app is closing): nothing is counted, the row
    // stays pending and goes again with the same id.
    if (!self || !database || QCoreApplication::closingDown())
        co_return Sent{Outcome::Stop, std::nullopt};
    if (httpFailure)
        co_return Sent{classify(*httpFailure, row), std::nullopt};
    ErrorReporter::report(otherFailure, QStringLiteral("SyncEngine.drain row=") + row.endpoint);
    QCoro::Task<void> counting = noteFailedAttempt(database, row, 0);
    co_await std::move(counting);
    co_return Sent{Outcome::Next, std::nullopt};
}

QCoro::Task<void> SyncEngine::record(QList<Delivered> delivered)
{
    QPointer<SyncEngine> self(this);
    QPointer<AppDatabase> database = m_database;
    if (!database || delivered.isEmpty())
        co_return;
    QList<AppDatabase::SyncedMark> marks;
    marks.reserve(delivered.size());
    for (const Delivered &d : delivered)
        marks.append(AppDatabase::SyncedMark{d.row.id, d.answer.conflicts, d.answer.receipt});
    std::exception_ptr failure;
    try {
        co_await database->markSyncedAll(marks);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !database)
        co_return;
    if (failure) {
        for (const Delivered &d : delivered) {
            ErrorReporter::report(failure, QStringLiteral("SyncEngine.drain row=") + d.row.endpoint);
            QCoro::Task<void> counting = noteFailedAttempt(database, d.row, 0);
            co_await std::move(counting);
            if (!self || !database)
                co_return;
        }
        co_return;
    }
    QSet<QString> stores;
    for (const Delivered &d : delivered) {
        if (!stores.contains(d.row.storeId)) { // once per store and batch
            stores.insert(d.row.storeId);
            invalidateStoreCache(d.row.storeId);
        }
        ++m_syncedCount;
        emit syncedCountChanged(m_syncedCount);
    }
}

SyncEngine::Outcome SyncEngine::classify(const HttpClientError &error, const OutboxData &row)
{
    const int status = error.statusCode();
    if (status == 401) {
        // Only a session can expire. A request that went out without a token (the session was
        // not restored yet, or ended while the row was on its way) says nothing about the
        // next session: the row counts an attempt, delivery is not held up.
        if (!error.requestOptions().headers.contains(kAuthorizationHeader)) {
            countFailedAttempt(row, status);
            return Outcome::Next;
        }
        m_authPaused = true;
        ++m_pauseEpoch;
        return Outcome::Stop;
    }
    if (status == 403) {
        pauseConnection();
        return Outcome::Stop;
    }
    if (status == 429) {
        waitForServer(retryAfterSeconds(error).value_or(kMaxBackoff.count()));
        return Outcome::Stop;
    }
    switch (error.kind()) {
    case HttpErrorKind::BadResponse:
        if (isMaintenance(error)) {
            // The server's own wait, growing like the back-off while it lasts.
            ++m_connectionFailures;
            waitForServer(backoffFor(m_connectionFailures).count());
            return Outcome::Stop;
        }
        if (status >= 500) {
            pauseConnection();
            return Outcome::Stop;
        }
        countFailedAttempt(row, status);
        return Outcome::Next;
    case HttpErrorKind::BadCertificate:
    case HttpErrorKind::Cancelled: countFailedAttempt(row, status); return Outcome::Next;
    case HttpErrorKind::Unknown:
        if (error.hasResponse()) {
            countFailedAttempt(row, status);
            return Outcome::Next;
        }
        pauseConnection();
        return Outcome::Stop;
    case HttpErrorKind::TooLarge: // no delivery answer is large: the server's fault, as a 5xx
    case HttpErrorKind::ConnectionTimeout:
    case HttpErrorKind::SendTimeout:
    case HttpErrorKind::ReceiveTimeout:
    case HttpErrorKind::ConnectionError: break;
    }
    pauseConnection();
    return Outcome::Stop;
}

QCoro::Task<void> SyncEngine::noteFailedAttempt(QPointer<AppDatabase> database, OutboxData row, int statusCode)
{
    if (!database)
        co_return;
    QCoro::Task<bool> marking = database->markAttemptFailed(row.id, row.retryCount);
    const bool givenUp = co_await std::move(marking);
    // Once, when the row turns "failed": a sale the customer holds a receipt for is not in the
    // books, and someone has to know.
    if (givenUp)
        ErrorReporter::report(givenUpText(row, statusCode), QStringLiteral("SyncEngine.failed"));
}

void SyncEngine::countFailedAttempt(const OutboxData &row, int statusCode)
{
    // Not awaited: the drain goes on with the next row meanwhile.
    runDetached(noteFailedAttempt(m_database, row, statusCode), QStringLiteral("SyncEngine.markAttemptFailed"));
}

void SyncEngine::pauseConnection()
{
    ++m_connectionFailures;
    ++m_pauseEpoch;
    m_backoffUntil = now().addSecs(backoffFor(m_connectionFailures).count());
}

void SyncEngine::waitForServer(qint64 seconds)
{
    ++m_pauseEpoch;
    const QDateTime until = now().addSecs(seconds);
    if (!m_serverWaitUntil || *m_serverWaitUntil < until)
        m_serverWaitUntil = until;
}

QCoro::Task<void> SyncEngine::rearmHeartbeat()
{
    QPointer<SyncEngine> self(this);
    QPointer<AppDatabase> database = m_database;
    if (!database)
        co_return;
    const int pending = co_await database->pendingCount();
    if (!self)
        co_return;
    if (pending == 0 || m_authPaused) {
        m_heartbeat.reset();
        co_return;
    }
    if (isHeartbeatActive())
        co_return;
    m_heartbeat = m_timers.create(TimerFactory::Mode::Repeating);
    m_heartbeat->start(kHeartbeat, [this] { startDrain(); });
}

} // namespace tillora
