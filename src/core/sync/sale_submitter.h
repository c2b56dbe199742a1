#pragma once

#include "core/db/app_database.h"
#include "domain/clock.h"
#include "domain/json_writer.h"
#include "platform/completer.h"
#include "platform/shared_instance.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class SyncEngine;

// A sale as the submitter answers it: the receipt number to show ("T" + row id until the
// server gave one), whether the row still waits for delivery, the outbox row id, and (from
// submit only) whether the immediate delivery succeeded.
struct SaleSubmitResult {
    QString receipt;
    bool pending = true;
    qint64 rowId = 0;
    // Completes true when the row was "synced" after the immediate push, false otherwise
    // (offline, refused, any failure). Awaitable by any number of listeners. Absent in watch.
    std::optional<Completer<bool>> delivered;
};

// A stock purchase or an expense after its immediate delivery attempt: true when it still
// waits in the outbox.
struct WriteSubmitResult {
    bool queued = true;
};

// Every write that must survive a lost connection enters here: it is stored in the outbox
// with a fresh client id under "offlineSyncId" (the server records a given id once, so a
// repeated delivery is harmless), its stock change is published through the sync engine, and
// the engine is asked to deliver it at once.
//
// A failure to store the row fails the call and publishes nothing. Once the row is stored,
// delivery failures never fail a call: the row stays pending and the engine retries it. A
// screen reaches the one start-up made through shared(), never through a second instance.
class SaleSubmitter : public QObject, public SharedInstance<SaleSubmitter> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The submitter is created by the start-up sequence.")

public:
    using IdGenerator = std::function<QString()>;

    static inline const QString kSaleEndpoint = QStringLiteral("/sync");
    static inline const QString kPurchaseEndpoint = QStringLiteral("/stock-purchases");
    static inline const QString kExpenseEndpoint = QStringLiteral("/expenses");

    // The database and the engine must outlive the submitter's calls (a destroyed one makes a
    // delivery answer false / queued).
    SaleSubmitter(AppDatabase &database, SyncEngine &engine, IdGenerator newId = newOfflineSyncId,
                  const Clock &clock = Clock::shared(), QObject *parent = nullptr);

    // A random UUID version 4, lower case, without braces.
    static QString newOfflineSyncId();

    // Stores the sale and answers as soon as it is stored; delivery goes on in the background.
    // The payload must be a JSON object. Throws when the row cannot be stored.
    QCoro::Task<SaleSubmitResult> submit(OrderedJson payload, QString storeId, double total);
    // Store, then wait for one immediate delivery attempt (not for the drain it starts).
    QCoro::Task<WriteSubmitResult> submitPurchase(OrderedJson payload, QString storeId, double total);
    QCoro::Task<WriteSubmitResult> submitExpense(OrderedJson payload, QString storeId, double amount);

    // Follows one row: onResult runs with the current state at once and again whenever the
    // row changes, while context lives and the handle is kept.
    [[nodiscard]] DbWatch watch(qint64 rowId, QObject *context, std::function<void(const SaleSubmitResult &)> onResult);

    // The watched state of a row (or of its absence).
    static SaleSubmitResult resultFor(qint64 rowId, const std::optional<OutboxData> &row);

private:
    QCoro::Task<qint64> enqueue(QString endpoint, QString kind, OrderedJson payload, QString storeId, double total);
    QCoro::Task<WriteSubmitResult> submitWrite(QString endpoint, QString kind, OrderedJson payload, QString storeId,
                                               double total);

    QPointer<AppDatabase> m_database;
    QPointer<SyncEngine> m_engine;
    IdGenerator m_newId;
    const Clock &m_clock;
};

} // namespace tillora
