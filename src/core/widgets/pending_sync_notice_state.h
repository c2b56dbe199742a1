#pragma once

#include "core/db/app_database.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

class SyncEngine;

// What the pending-sync notice shows: the number of outbox rows still pending delivery
// (every kind, every store) and the number of the active store's rows the server kept
// refusing ("failed"), both followed live, and a send-now action.
//
// A failed row keeps the notice up: a sale the customer holds a receipt for must not drop
// out of sight. Send-now puts the active store's failed rows back to pending, drops the
// connection back-off and starts a delivery run (SyncEngine::sendNow); it never waits, and its
// outcome shows only through the counts.
//
// Without a database the notice never shows; before the first counts arrive they are 0. The
// active store is read once, at creation; until it is known no failed row counts. Without a
// sync engine send-now does nothing.
class PendingSyncNoticeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(int failedCount READ failedCount NOTIFY changed)
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    // "sync.pendingTitle" with {{count}} in plain decimal digits; follows the language.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // "sync.failedTitle" with the failed count; follows the language.
    Q_PROPERTY(QString failedTitle READ failedTitle NOTIFY changed)

public:
    // The process-wide database and engine (OfflineServices), when there are.
    explicit PendingSyncNoticeState(QObject *parent = nullptr);
    PendingSyncNoticeState(AppDatabase *database, SyncEngine *engine, QObject *parent = nullptr);
    ~PendingSyncNoticeState() override;

    int count() const { return m_count; }
    int failedCount() const { return m_failedCount; }
    bool isShown() const { return m_database && (m_count > 0 || m_failedCount > 0); }
    QString title() const;
    QString failedTitle() const;
    const std::optional<QString> &storeId() const { return m_storeId; }

    Q_INVOKABLE void sendNow();

signals:
    void changed();

private:
    void setCount(int count);
    void setFailedCount(int count);
    void followFailed(std::optional<QString> storeId);

    QPointer<AppDatabase> m_database;
    QPointer<SyncEngine> m_engine;
    DbWatch m_watch;
    DbWatch m_failedWatch;
    std::optional<QString> m_storeId;
    int m_count = 0;
    int m_failedCount = 0;
};

} // namespace tillora
