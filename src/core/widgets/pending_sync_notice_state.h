#pragma once

#include "core/db/app_database.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class SyncEngine;

// What the pending-sync notice shows: the number of outbox rows still pending delivery
// (every kind, every store), followed live, and a send-now action that starts a delivery run.
//
// Without a database the notice never shows; before the first count arrives the count is 0.
// Without a sync engine send-now does nothing. Send-now never waits and is always allowed:
// its outcome shows only through the count (a run already going, or a back-off, changes
// nothing; a failing run is left to the engine).
class PendingSyncNoticeState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    // "sync.pendingTitle" with {{count}} in plain decimal digits; follows the language.
    Q_PROPERTY(QString title READ title NOTIFY changed)

public:
    // The process-wide database and engine (OfflineServices), when there are.
    explicit PendingSyncNoticeState(QObject *parent = nullptr);
    PendingSyncNoticeState(AppDatabase *database, SyncEngine *engine, QObject *parent = nullptr);
    ~PendingSyncNoticeState() override;

    int count() const { return m_count; }
    bool isShown() const { return m_database && m_count > 0; }
    QString title() const;

    Q_INVOKABLE void sendNow();

signals:
    void changed();

private:
    void setCount(int count);

    QPointer<AppDatabase> m_database;
    QPointer<SyncEngine> m_engine;
    DbWatch m_watch;
    int m_count = 0;
};

} // namespace tillora
