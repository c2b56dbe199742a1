/*
 * Feeds a list view from a live database query chosen by kind, store and the failed flag. start()
 * reads the active store, readStore() hands the answer to follow(), and follow() opens the query
 * whose results land in setRows(). A new kind or flag goes straight to follow(), while a new store
 * generation goes back through readStore().
 */
#include "pending_record_model.h"

#include "core/providers/app_state_provider.h"
#include "core/sync/offline_services.h"
#include "core/utils/active_store.h"

#include <QJsonObject>

namespace tillora {

namespace {

// The coroutine holds its own copy of the guarded pointer across the wait; done captures the raw
// model, so it may run only while that pointer is set.
QCoro::Task<void> readStoreThen(QPointer<PendingRecordModel> model, std::function<void(std::optional<QString>)> done)
{
    std::optional<QString> storeId = co_await activeStoreId();
    // The view may have gone while the store was read.
    if (model)
        done(std::move(storeId));
}

} // namespace

PendingRecordModel::PendingRecordModel(QObject *parent) : PendingRecordModel(OfflineServices::database(), parent) {}

PendingRecordModel::PendingRecordModel(AppDatabase *database, QObject *parent)
    : QAbstractListModel(parent), m_database(database)
{
}

PendingRecordModel::~PendingRecordModel() = default;

void PendingRecordModel::setKind(const QString &kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    emit kindChanged();
    follow();
}

void PendingRecordModel::setFailed(bool failed)
{
    if (m_failed == failed)
        return;
    m_failed = failed;
    emit failedChanged();
    follow();
}

void PendingRecordModel::start()
{
    if (m_started)
        return;
    m_started = true;
    if (AppStateProvider *app = AppStateProvider::shared()) {
        m_storeGeneration = app->storeGeneration();
        // Another store's waiting rows are not this store's: the rows follow a switch.
        connect(app, &AppStateProvider::changed, this, [this, app] {
            // A changed signal that leaves the store generation as it was needs no new read.
            if (app->storeGeneration() == m_storeGeneration)
                return;
            m_storeGeneration = app->storeGeneration();
            readStore();
        });
    }
    readStore();
}

void PendingRecordModel::readStore()
{
    // If reads 2 and 3 overlap and 2 answers last, its number no longer matches m_storeReads and
    // its store is ignored.
    const int read = ++m_storeReads;
    // activeStoreId never throws: an unreadable store is none. Only the newest read counts.
    readStoreThen(this, [this, read](std::optional<QString> storeId) {
        if (read != m_storeReads)
            return;
        m_storeId = std::move(storeId);
        follow();
    });
}

void PendingRecordModel::follow()
{
    // Cancelled ahead of the early return as well, so a model that lost its kind is not still fed
    // by the former query.
    m_watch.cancel();
    if (!m_database || !m_storeId || m_kind.isEmpty()) {
        setRows({});
        return;
    }
    // A failing query is reported by the database; the rows shown stay.
    auto onRows = [this](const QList<OutboxData> &rows) { setRows(rows); };
    m_watch = m_failed ? m_database->watchFailedOfKind(m_kind, *m_storeId, this, onRows)
                       : m_database->watchPendingOfKind(m_kind, *m_storeId, this, onRows);
}

void PendingRecordModel::setRows(const QList<OutboxData> &rows)
{
    if (rows == m_rows)
        return;
    const bool countChanges = rows.size() != m_rows.size();
    // Any difference resets the whole model, so persistent indexes do not survive an update.
    // countChanged waits until the reset has ended, when count() gives the new size.
    beginResetModel();
    m_rows = rows;
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int PendingRecordModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant PendingRecordModel::data(const QModelIndex &index, int role) const
{
    // Also rejects a row outside the list, which the at() below relies on.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OutboxData &row = m_rows.at(index.row());
    switch (role) {
    case RowRole: return QVariant::fromValue(row);
    case PayloadRole: try { return row.payload().toVariantMap();
        } catch (const std::exception &) {
            // The card shows what the row itself holds.
            return QVariantMap();
        }
    default: return {};
    }
}

QHash<int, QByteArray> PendingRecordModel::roleNames() const
{
    return {{RowRole, "row"}, {PayloadRole, "payload"}};
}

} // namespace tillora
