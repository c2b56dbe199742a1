/*
 * Holds the two counts behind the notice and renders them as translated titles. The constructor
 * watches the pending count at once, but the failed count's watch opens in followFailed() after
 * the active store has been read. New counts, the end of the database and a language change share
 * the one changed signal, so all bound properties are evaluated again together.
 */
#include "pending_sync_notice_state.h"

#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/sync/sync_engine.h"
#include "core/utils/active_store.h"
#include "core/utils/i18n_params.h"

namespace tillora {

namespace {

QCoro::Task<void> readStoreThen(QPointer<PendingSyncNoticeState> notice,
                                std::function<void(std::optional<QString>)> done)
{
    std::optional<QString> storeId = co_await activeStoreId();
    // The notice may be destroyed during the wait, and done captures it as a raw pointer.
    if (notice)
        done(std::move(storeId));
}

} // namespace

PendingSyncNoticeState::PendingSyncNoticeState(QObject *parent)
    : PendingSyncNoticeState(OfflineServices::database(), OfflineServices::syncEngine(), parent)
{
}

PendingSyncNoticeState::PendingSyncNoticeState(AppDatabase *database, SyncEngine *engine, QObject *parent)
    : QObject(parent), m_database(database), m_engine(engine)
{
    if (m_database) {
        // A failing query is reported by the database; the last count stays.
        m_watch = m_database->watchPendingCount(this, [this](int count) { setCount(count); });
        // The database going away takes the notice with it.
        connect(m_database.data(), &QObject::destroyed, this, [this] {
            m_watch = DbWatch();
            m_failedWatch = DbWatch();
            // QPointers are already null when destroyed is emitted, so isShown() answers false
            // here even though the counts keep their last values.
            emit changed();
        });
        // activeStoreId never throws: an unreadable store is none.
        readStoreThen(this, [this](std::optional<QString> storeId) { followFailed(std::move(storeId)); });
    }
    // The title is a C++ text: the views' retranslation does not reach it.
    if (Translations *translations = Translations::shared())
        connect(translations, &Translations::localeChanged, this, &PendingSyncNoticeState::changed);
}

PendingSyncNoticeState::~PendingSyncNoticeState() = default;

QString PendingSyncNoticeState::title() const
{
    return trParams(QStringLiteral("sync.pendingTitle"), {{QStringLiteral("count"), QString::number(m_count)}});
}

QString PendingSyncNoticeState::failedTitle() const
{
    return trParams(QStringLiteral("sync.failedTitle"), {{QStringLiteral("count"), QString::number(m_failedCount)}});
}

void PendingSyncNoticeState::sendNow()
{
    if (m_engine)
        m_engine->sendNow(m_storeId.value_or(QString()));
}

void PendingSyncNoticeState::followFailed(std::optional<QString> storeId)
{
    m_storeId = std::move(storeId);
    // The database is tested again because it can go away while the store is being read.
    if (!m_database || !m_storeId)
        return;
    m_failedWatch =
        m_database->watchFailedCount(*m_storeId, this, [this](int count) { setFailedCount(count); });
}

void PendingSyncNoticeState::setFailedCount(int count)
{
    if (m_failedCount == count)
        return;
    m_failedCount = count;
    emit changed();
}

void PendingSyncNoticeState::setCount(int count)
{
    if (m_count == count)
        return;
    // Stored before the signal, because isShown() and title() read it while changed is being
    // handled.
    m_count = count;
    emit changed();
}

} // namespace tillora
