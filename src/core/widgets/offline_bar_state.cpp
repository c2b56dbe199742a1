/*
 * Turns the monitor's reports into one offline flag. Both constructors end in listen(), which
 * applies the current results and then subscribes; each later report passes through apply() to
 * setOffline(), which alone changes the flag and signals it.
 */
#include "offline_bar_state.h"

#include "core/sync/offline_services.h"

#include <algorithm>

namespace tillora {

OfflineBarState::OfflineBarState(QObject *parent) : OfflineBarState(OfflineServices::connectivity(), parent) {}

OfflineBarState::OfflineBarState(ConnectivityMonitor *monitor, QObject *parent) : QObject(parent), m_monitor(monitor)
{
    listen();
}

OfflineBarState::~OfflineBarState()
{
    disconnect(m_subscription);
}

bool OfflineBarState::isOfflineResult(const ConnectivityResults &results)
{
    // all_of is true for an empty list, so the first test is what keeps [] online.
    return !results.isEmpty() && std::all_of(results.begin(), results.end(),
                                             [](ConnectivityResult r) { return r == ConnectivityResult::None; });
}

void OfflineBarState::listen()
{
    if (!m_monitor)
        return;
    try {
        apply(m_monitor->current());
    } catch (...) {
        // A platform that cannot tell never shows the bar.
        setOffline(false);
        return;
    }
    // The connection ends with this object or the monitor, whichever goes first.
    m_subscription = connect(m_monitor.data(), &ConnectivityMonitor::changed, this,
                             [this](const ConnectivityResults &results) { apply(results); });
}

void OfflineBarState::apply(const ConnectivityResults &results)
{
    setOffline(isOfflineResult(results));
}

void OfflineBarState::setOffline(bool offline)
{
    if (m_offline == offline)
        return;
    // Stored before the signal, so a handler that calls isOffline() gets the new value.
    m_offline = offline;
    emit offlineChanged();
}

} // namespace tillora
