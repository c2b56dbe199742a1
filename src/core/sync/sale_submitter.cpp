/*
 * Stores sales, purchases and expenses in the outbox and starts their delivery. Each goes through
 * enqueue, which adds the id, writes the row and then publishes the stock change. After that the
 * paths part: submit leaves delivery to the detached deliverSale and answers at once, while
 * submitWrite waits for the push and the status check itself. Both keep their own guarded pointers
 * to the database and the engine, because either object, or the submitter, may be gone after a
 * wait. resultFor and watch turn a stored row into what a screen shows.
 */
#include "sale_submitter.h"

#include "core/sync/stock_delta.h"
#include "core/sync/sync_engine.h"
#include "platform/error_reporter.h"
#include "platform/shared_instance_impl.h"

#include <QUuid>

#include <memory>
#include <stdexcept>

namespace tillora {

// Explicit instantiation: the SharedInstance members for this type are generated here, from the
// included implementation header.
template class SharedInstance<SaleSubmitter>;

namespace {

const QString kSynced = QStringLiteral("synced");
const QString kIdKey = QStringLiteral("offlineSyncId");

// The immediate delivery of a new row: the one row now, then a drain for whatever else waits
// (not awaited).
QCoro::Task<void> pushRow(QPointer<SyncEngine> engine, qint64 rowId)
{
    if (!engine)
        co_return;
    co_await engine->pushImmediately(rowId);
    if (engine)
        engine->requestDrain();
}

// The engine's push also returns normally when it is paused, offline or refused by the server, so
// success is read from the stored status. A missing row or database counts as not synced.
QCoro::Task<bool> isSynced(QPointer<AppDatabase> database, qint64 rowId)
{
    if (!database)
        co_return false;
    const std::optional<OutboxData> row = co_await database->rowById(rowId);
    co_return row && row->status == kSynced;
}

// Runs without anyone awaiting it, so it takes its pointers by value and lets no delivery failure
// out: one that escaped would leave the completer unfinished and its listeners waiting.
QCoro::Task<void> deliverSale(QPointer<AppDatabase> database, QPointer<SyncEngine> engine, qint64 rowId,
                              Completer<bool> delivered)
{
    bool synced = false;
    try {
        QCoro::Task<void> pushing = pushRow(engine, rowId);
        co_await std::move(pushing);
        QCoro::Task<bool> checking = isSynced(database, rowId);
        synced = co_await std::move(checking);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SaleSubmitter.submit delivery"));
        synced = false;
    }
    delivered.complete(synced);
}

} // namespace

// The database and engine are held as QPointers, which turn null on destruction; the clock is a
// plain reference and must outlive the submitter.
SaleSubmitter::SaleSubmitter(AppDatabase &database, SyncEngine &engine, IdGenerator newId, const Clock &clock,
                             QObject *parent)
    : QObject(parent), m_database(&database), m_engine(&engine), m_newId(std::move(newId)), m_clock(clock)
{
}

QString SaleSubmitter::newOfflineSyncId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

QCoro::Task<qint64> SaleSubmitter::enqueue(QString endpoint, QString kind, OrderedJson payload, QString storeId,
                                           double total)
{
    if (payload.kind() != OrderedJson::Kind::Object)
        throw std::invalid_argument("a write's payload must be a JSON object");
    if (!m_database)
        throw std::runtime_error("the local database is not available");
    // Copied before the wait below: after it, this method uses only its locals and parameters, not
    // the submitter's members.
    QPointer<SyncEngine> engine = m_engine;
    const QString id = m_newId();
    // The caller's payload stays as it was; the copy carries the id (in the caller's place for
    // the key when it had one, else last).
    OrderedJson stored = payload;
    stored.insert(kIdKey, id);
    const DateTime createdAt(m_clock.now());
    const qint64 rowId = co_await m_database->enqueue(createdAt, endpoint, kind, id, stored, total, storeId);
    // Computed after the row is stored, so a failed write publishes nothing. An empty delta is
    // still passed on, and the engine counts the write as recorded all the same.
    const std::optional<StockDelta> delta = stockDeltaForPayload(kind, payload.toJsonValue().toObject(), storeId);
    if (engine)
        engine->publishRecorded(delta);
    co_return rowId;
}

QCoro::Task<SaleSubmitResult> SaleSubmitter::submit(OrderedJson payload, QString storeId, double total)
{
    QPointer<AppDatabase> database = m_database;
    QPointer<SyncEngine> engine = m_engine;
    QCoro::Task<qint64> storing =
        enqueue(kSaleEndpoint, QStringLiteral("sale"), std::move(payload), std::move(storeId), total);
    const qint64 rowId = co_await std::move(storing);
    Completer<bool> delivered;
    // Not awaited: QCoro tasks start at once, so this runs up to its first real wait and then
    // continues on its own. The result below holds the same completer and says pending without
    // reading the row again.
    deliverSale(database, engine, rowId, delivered);
    co_return SaleSubmitResult{QStringLiteral("T%1").arg(rowId), true, rowId, delivered};
}

QCoro::Task<WriteSubmitResult> SaleSubmitter::submitPurchase(OrderedJson payload, QString storeId, double total)
{
    return submitWrite(kPurchaseEndpoint, QStringLiteral("purchase"), std::move(payload), std::move(storeId), total);
}

QCoro::Task<WriteSubmitResult> SaleSubmitter::submitExpense(OrderedJson payload, QString storeId, double amount)
{
    // The amount is stored as the row's total.
    return submitWrite(kExpenseEndpoint, QStringLiteral("expense"), std::move(payload), std::move(storeId), amount);
}

QCoro::Task<WriteSubmitResult> SaleSubmitter::submitWrite(QString endpoint, QString kind, OrderedJson payload,
                                                          QString storeId, double total)
{
    QPointer<AppDatabase> database = m_database;
    QPointer<SyncEngine> engine = m_engine;
    QCoro::Task<qint64> storing =
        enqueue(std::move(endpoint), std::move(kind), std::move(payload), std::move(storeId), total);
    const qint64 rowId = co_await std::move(storing);
    // The write is stored: from here on nothing fails the call. A failure counts as still
    // queued, so the form is never offered again to record the same write under a new id.
    bool queued = true;
    try {
        QCoro::Task<void> pushing = pushRow(engine, rowId);
        co_await std::move(pushing);
        QCoro::Task<bool> checking = isSynced(database, rowId);
        queued = !(co_await std::move(checking));
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SaleSubmitter.submitWrite delivery"));
        queued = true;
    }
    co_return WriteSubmitResult{queued};
}

// For row 42, a synced row with a receipt number shows that number, any other existing row shows
// its provisional receipt, and a missing row shows T42 and counts as pending.
SaleSubmitResult SaleSubmitter::resultFor(qint64 rowId, const std::optional<OutboxData> &row)
{
    const bool synced = row && row->status == kSynced;
    SaleSubmitResult result;
    result.rowId = rowId;
    result.pending = !synced;
    if (synced && row->receiptNumber)
        result.receipt = *row->receiptNumber;
    else
        result.receipt = row ? row->provisionalReceipt() : QStringLiteral("T%1").arg(rowId);
    return result;
}

DbWatch SaleSubmitter::watch(qint64 rowId, QObject *context, std::function<void(const SaleSubmitResult &)> onResult)
{
    if (!m_database)
        return {};
    // The database re-reads the row after every outbox write; only a change of this row is
    // passed on.
    auto last = std::make_shared<std::optional<std::optional<OutboxData>>>();
    return m_database->watchRowById(
        rowId, context, [rowId, last, onResult = std::move(onResult)](const std::optional<OutboxData> &row) {
            // The outer optional is empty until the first call and the inner one is empty when the
            // row does not exist, so a first answer of "no such row" is still passed on. The state
            // is saved before onResult runs, so a nested call compares against the new value.
            if (*last && **last == row)
                return;
            *last = row;
            onResult(resultFor(rowId, row));
        });
}

} // namespace tillora
