/*
 * Stores the sale-screen choices as text under separate keys and validates them on both sides:
 * setters refuse unknown ids, getters replace an unknown stored id with the default. The three
 * text setters share saveAndBump, which writes before it signals so that views re-read the new
 * value. The cart width takes its own path and leaves the revision alone.
 */
#include "pos_layout_prefs.h"

#include "core/utils/pos_layout.h"
#include "platform/preferences.h"
#include "platform/shared_instance_impl.h"

#include <cmath>

namespace tillora {

PosLayoutPrefs::PosLayoutPrefs(Preferences &preferences, QObject *parent) : QObject(parent), m_preferences(preferences)
{
}

bool PosLayoutPrefs::isMobileView(const QString &view)
{
    return view == QLatin1String("grid") || view == QLatin1String("list");
}

bool PosLayoutPrefs::saveAndBump(const QString &key, const QString &value)
{
    // A failed write still holds the value in memory, so what the views show did change.
    const bool written = m_preferences.setString(key, value);
    ++m_revision;
    emit revisionChanged();
    return written;
}

QString PosLayoutPrefs::layout() const
{
    const auto stored = m_preferences.getString(kLayoutKey);
    // A stored id that is no longer known stays in the store; only the answer falls back to the
    // default.
    return stored && isPosLayout(*stored) ? *stored : kDefaultPosLayout;
}

bool PosLayoutPrefs::setLayout(const QString &layoutId)
{
    if (!isPosLayout(layoutId))
        return false;
    return saveAndBump(kLayoutKey, layoutId);
}

QString PosLayoutPrefs::mobileView() const
{
    const auto stored = m_preferences.getString(kMobileViewKey);
    return stored && isMobileView(*stored) ? *stored : kDefaultMobileView;
}

bool PosLayoutPrefs::setMobileView(const QString &view)
{
    if (!isMobileView(view))
        return false;
    return saveAndBump(kMobileViewKey, view);
}

QString PosLayoutPrefs::mobileLayout() const
{
    const auto stored = m_preferences.getString(kMobileLayoutKey);
    return stored && isMobileLayout(*stored) ? *stored : kDefaultMobileLayout;
}

bool PosLayoutPrefs::setMobileLayout(const QString &layoutId)
{
    if (!isMobileLayout(layoutId))
        return false;
    return saveAndBump(kMobileLayoutKey, layoutId);
}

double PosLayoutPrefs::cartWidth() const
{
    const double stored = m_preferences.getDouble(kCartWidthKey).value_or(0);
    // A missing width has already become 0 here, and NaN, infinity and negatives join it, so
    // callers test a single value.
    return std::isfinite(stored) && stored > 0 ? stored : 0;
}

bool PosLayoutPrefs::setCartWidth(double width)
{
    // Zero passes on purpose: cartWidth reads it back as no saved width.
    if (!std::isfinite(width) || width < 0)
        return false;
    return m_preferences.setDouble(kCartWidthKey, width);
}

template class SharedInstance<PosLayoutPrefs>;

} // namespace tillora
