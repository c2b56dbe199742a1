#include "pending_sync_notice_state.h"

#include "core/services/translations.h"
#include "core/sync/offline_services.h"
#include "core/sync/sync_engine.h"
#include "core/utils/i18n_params.h"

namespace tillora {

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
            emit changed();
        });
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

void PendingSyncNoticeState::sendNow()
{
    if (m_engine)
        m_engine->sendNow();
}

void PendingSyncNoticeState::setCount(int count)
{
    if (m_count == count)
        return;
    m_count = count;
    emit changed();
}

} // namespace tillora
