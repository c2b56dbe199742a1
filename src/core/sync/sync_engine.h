#pragma once

#include "core/db/outbox_data.h"
#include "core/sync/stock_delta.h"
#include "domain/clock.h"
#include "platform/completer.h"
#include "platform/connectivity_monitor.h"
#include "platform/timers.h"

#include <QDateTime>
#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tillora {

class AppDatabase;
class AppLifecycle;
class HttpClient;
class HttpClientError;

// Delivers the outbox to the server, oldest row first, and decides after every failure
// whether the row is at fault (count a failed attempt and go on with the next row) or the
// connection, the login or the server is (pause all delivery for a while).
//
// Driven by connectivity changes, the app coming back to the foreground, a 60 s heartbeat
// while rows pend, new writes (pushImmediately) and the send-now button. One drain runs at a
// time across all of them. A row is never posted by two deliveries at once: an immediate push
// asked for while a drain runs waits for that drain to end and then sends its row (when it is
// still pending), and a drain leaves alone the rows an immediate push is posting.
//
// Back-off works on whole seconds and is measured against the clock; no timer is armed for
// the end of a pause: the next trigger after it drains. Two pauses are kept apart: the
// connection back-off (no connection, time-outs, 403, server errors), which a person pressing
// send-now and the network coming back clear, and the server's own wait (429 with its
// "retry-after", maintenance), which holds until it ends. The auth pause holds until a
// sign-in. A success clears a pause only when no other delivery set one while it was on its
// way. Everything runs on the UI thread.
//
// Also carries the process-wide notifications: delivered rows (syncedCount), recorded writes
// (recordedCount) and the stock change of the last recorded write (lastRecorded).
class SyncEngine : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sync engine is created by the start-up sequence.")
    Q_PROPERTY(int syncedCount READ syncedCount NOTIFY syncedCountChanged)
    Q_PROPERTY(int recordedCount READ recordedCount NOTIFY recordedCountChanged)
    // A StockDelta, or undefined before the first recorded write.
    Q_PROPERTY(QVariant lastRecorded READ lastRecordedValue NOTIFY lastRecordedChanged)

public:
    static constexpr std::chrono::seconds kHeartbeat{60};
    static constexpr std::chrono::seconds kMaxBackoff{300};
    static constexpr std::chrono::seconds kPruneAge{604800}; // 7 days

    // The database, client, monitor, lifecycle, timers and clock must outlive the engine (the
    // database is checked: a destroyed one ends work quietly).
    SyncEngine(AppDatabase &database, HttpClient &client, ConnectivityMonitor &connectivity, AppLifecycle &lifecycle,
               TimerFactory &timers = TimerFactory::system(), const Clock &clock = Clock::shared(),
               QObject *parent = nullptr);
    ~SyncEngine() override;

    // 0 for n < 1, else min(2^(min(n, 20) − 1), 300) seconds.
    static std::chrono::seconds backoffFor(qint64 n);

    // Subscribes once to connectivity changes and to app resume, then starts a drain.
    void start();
    // Delivers every pending row that is not in back-off, oldest first, then prunes rows
    // delivered more than 7 days ago and re-arms the heartbeat. Returns at once while a drain
    // runs, while paused by a 401, or before the pause ends. A database failure ends it and is
    // thrown to the caller.
    QCoro::Task<void> drain();
    // Posts the one row now when allowed and the device has a connection (a new write). While
    // a drain runs, the row goes right after it (the drain read its rows before this one was
    // written); the task completes once the row was sent or given up on.
    QCoro::Task<void> pushImmediately(qint64 rowId);
    // After a sign-in (or a session restored at start): clears every pause, then starts a
    // drain.
    void resumeAfterLogin();
    // Signed out, or the session not known yet: nothing goes out until resumeAfterLogin. A
    // drain under way stops before its next row.
    void pauseUntilLogin();
    // The stock change of a write just recorded; bumps recordedCount.
    void publishRecorded(std::optional<StockDelta> delta);

    // Callers that do not wait: starts a drain, reports its failure.
    void requestDrain() { startDrain(); }
    // A person pressed send-now: drops the connection back-off (the server's own wait and the
    // auth pause hold), puts the store's "failed" rows back to pending (none when storeId is
    // empty), then drains, after the drain under way if one is. Never throws; failures are
    // reported.
    Q_INVOKABLE void sendNow(const QString &storeId);

    int syncedCount() const { return m_syncedCount; }
    int recordedCount() const { return m_recordedCount; }
    const std::optional<StockDelta> &lastRecorded() const { return m_lastRecorded; }

    bool isDraining() const { return m_draining; }
    bool isAuthPaused() const { return m_authPaused; }
    int connectionFailures() const { return m_connectionFailures; }
    // The later of the connection back-off and the server's own wait; none when neither is set.
    std::optional<QDateTime> pausedUntil() const;
    bool isHeartbeatActive() const;

signals:
    void syncedCountChanged(int count);
    void recordedCountChanged(int count);
    void lastRecordedChanged();

private:
    enum class Outcome { Next, Stop };
    // What a success answer said: the receipt number and the conflict texts.
    struct Answer {
        std::optional<QString> receipt;
        std::optional<QStringList> conflicts;
    };
    struct Sent {
        Outcome outcome = Outcome::Next;
        std::optional<Answer> answer; // set when the server took the row
    };

    // Fire and forget: a failure is reported, never thrown into the event loop.
    void startDrain();
    QCoro::Task<void> sendNowTask(QString storeId);
    // A drain once the one under way (if any) has ended.
    QCoro::Task<void> drainAfterCurrent();
    bool isPaused() const;
    bool mayDeliver() const;
    // The connection back-off alone: connection failures to 0, its pause gone.
    void clearConnectionBackoff();
    // Not draining any more: wakes the immediate pushes that waited for the drain.
    void endDrain();
    // Delivers one row and records the answer before returning.
    QCoro::Task<Outcome> push(OutboxData row);
    // Posts one row: a failure is classified (or, when it is not HTTP, reported and counted)
    // here; a success is handed back for record().
    QCoro::Task<Sent> send(OutboxData row);
    struct Delivered {
        OutboxData row;
        Answer answer;
    };
    // Marks delivered rows synced (in one transaction), then drops their stores' cached answers
    // and counts them. A failure to mark them is reported and counted as a failed attempt of
    // each; a failure of that is thrown.
    QCoro::Task<void> record(QList<Delivered> delivered);
    static Completer<std::exception_ptr> recordDetached(SyncEngine *engine, QList<Delivered> delivered);
    static Answer readAnswer(const QJsonValue &body);
    Outcome classify(const HttpClientError &error, const OutboxData &row);
    // Counts a failed attempt of the row (not awaited); a row it turns "failed" is reported.
    void countFailedAttempt(const OutboxData &row, int statusCode);
    static QCoro::Task<void> noteFailedAttempt(QPointer<AppDatabase> database, OutboxData row, int statusCode);
    void pauseConnection();
    void waitForServer(qint64 seconds);
    QCoro::Task<void> rearmHeartbeat();
    QDateTime now() const;
    QVariant lastRecordedValue() const;

    QPointer<AppDatabase> m_database;
    HttpClient &m_client;
    ConnectivityMonitor &m_connectivity;
    AppLifecycle &m_lifecycle;
    TimerFactory &m_timers;
    const Clock &m_clock;

    bool m_subscribedConnectivity = false;
    bool m_subscribedLifecycle = false;
    std::unique_ptr<AppTimer> m_heartbeat;

    bool m_draining = false;
    // Completed when the running drain ends (or the engine goes away).
    std::optional<Completer<bool>> m_drainEnded;
    // Rows an immediate push is posting; a drain skips them.
    QSet<qint64> m_pushing;
    int m_connectionFailures = 0;
    // The connection back-off, and the server's own wait.
    std::optional<QDateTime> m_backoffUntil;
    std::optional<QDateTime> m_serverWaitUntil;
    bool m_authPaused = false;
    // Moves whenever a pause is set, so a success knows whether one was set while it was on
    // its way (two immediate pushes run side by side).
    quint64 m_pauseEpoch = 0;
    // The last connectivity heard of: a change from none to a connection clears the back-off.
    bool m_online = true;

    int m_syncedCount = 0;
    int m_recordedCount = 0;
    std::optional<StockDelta> m_lastRecorded;
};

} // namespace tillora
