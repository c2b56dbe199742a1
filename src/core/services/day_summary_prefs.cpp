/*
 * Keeps the day-summary settings in the preference store and holds no copy of them, so a getter
 * reads the store afresh and checks what it finds. A setter writes first and bumps the revision
 * afterwards, so a view that re-reads on the signal finds the new value.
 */
#include "day_summary_prefs.h"

#include "core/utils/day_summary.h"
#include "platform/preferences.h"
#include "platform/shared_instance_impl.h"

namespace tillora {

DaySummaryPrefs::DaySummaryPrefs(Preferences &preferences, QObject *parent)
    : QObject(parent), m_preferences(preferences)
{
}

void DaySummaryPrefs::bump()
{
    ++m_revision;
    emit revisionChanged();
}

bool DaySummaryPrefs::isEnabled() const
{
    return m_preferences.getBool(kEnabledKey).value_or(true);
}

bool DaySummaryPrefs::setEnabled(bool enabled)
{
    const bool written = m_preferences.setBool(kEnabledKey, enabled);
    // Bumped even after a failed write, because the store still holds the new value in memory.
    bump();
    return written;
}

QString DaySummaryPrefs::closingTime() const
{
    const auto stored = m_preferences.getString(kClosingTimeKey);
    return stored && parseClockTime(*stored) ? *stored : QString::fromLatin1(kDefaultClosingTime);
}

bool DaySummaryPrefs::setClosingTime(const QString &text)
{
    if (!parseClockTime(text))
        return false;
    const bool written = m_preferences.setString(kClosingTimeKey, text);
    bump();
    return written;
}

QString DaySummaryPrefs::seenKey(const QString &storeId)
{
    // Store "s1" gives "day_summary_seen_date_s1"; an empty id gives the bare prefix. clearSeen
    // relies on both forms starting with that prefix.
    return storeId.isEmpty() ? kSeenKeyPrefix : kSeenKeyPrefix + QLatin1Char('_') + storeId;
}

std::optional<QString> DaySummaryPrefs::seenDate(const QString &storeId) const
{
    return m_preferences.getString(seenKey(storeId));
}

bool DaySummaryPrefs::markSeen(const QString &dateKey, const QString &storeId)
{
    const bool written = m_preferences.setString(seenKey(storeId), dateKey);
    bump();
    return written;
}

bool DaySummaryPrefs::clearSeen()
{
    bool written = true;
    for (const QString &key : m_preferences.keys()) {
        // remove stands before written in the condition, so one failed removal doesn't stop the
        // later keys from being removed.
        if (key.startsWith(kSeenKeyPrefix))
            written = m_preferences.remove(key) && written;
    }
    bump();
    return written;
}

template class SharedInstance<DaySummaryPrefs>;

} // namespace tillora
