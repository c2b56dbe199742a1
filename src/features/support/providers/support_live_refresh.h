#pragma once

#include "platform/app_lifecycle.h"
#include "platform/timers.h"

#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace tillora {

// Quiet reloads of a support screen's state while the application is in front: a silent load
// every period, one at once when the application comes back, and a user-started refresh with
// its own busy flag. Any state but resumed stops the timer (live stays on), so a desktop whose
// window lost the focus asks the server nothing until it is back. Owned by its holder (a child
// QObject), so nothing of it outlives the holder.
class SupportLiveRefresh : public QObject {
    Q_OBJECT
public:
    using Load = std::function<QCoro::Task<void>(bool silent)>;

    // load: the holder's load; notify: its guarded notification. lifecycle may be null (no
    // foreground tracking).
    SupportLiveRefresh(std::chrono::milliseconds period, Load load, std::function<void()> notify,
                       TimerFactory &timers, AppLifecycle *lifecycle, QObject *parent);

    // Once: a second call does nothing.
    void startLive();
    void stopLive();
    // Returns at once while a refresh runs (the second caller does not wait for the first).
    QCoro::Task<void> refreshNow();
    void onLifecycle(AppLifecycle::State state);

    bool isLive() const { return m_live; }
    bool isRefreshing() const { return m_refreshing; }
    bool hasTimer() const { return m_timer != nullptr; }
    std::chrono::milliseconds period() const { return m_period; }

private:
    void schedule();
    void cancelTimer();

    std::chrono::milliseconds m_period;
    Load m_load;
    std::function<void()> m_notify;
    TimerFactory &m_timers;
    QPointer<AppLifecycle> m_lifecycle;
    QMetaObject::Connection m_lifecycleConnection;
    std::unique_ptr<AppTimer> m_timer;
    bool m_live = false;
    bool m_refreshing = false;
};

} // namespace tillora
