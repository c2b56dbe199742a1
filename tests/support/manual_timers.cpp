/*
 * Timers driven by a counter instead of real time. Each timer handle owns a record, and the shared
 * state keeps weak references to the records together with the current time. advance() repeatedly
 * asks the state for the next due record, steps the time to it and runs its action, so callbacks
 * run synchronously inside that call.
 */
#include "manual_timers.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace tillora::testing {

namespace {

struct TimerRecord {
    bool repeating = false;
    bool active = false;
    std::chrono::milliseconds interval{0};
    std::chrono::milliseconds due{0};
    quint64 order = 0; // timers due at the same time fire in the order they were started
    std::function<void()> action;
};

} // namespace

struct ManualTimers::State {
    std::chrono::milliseconds now{0};
    quint64 nextOrder = 0;
    QList<std::weak_ptr<TimerRecord>> timers;

    // Answers the active timer with the earliest due time not after until, or null, which ends the
    // loop in advance(). Records whose handle is gone are skipped.
    std::shared_ptr<TimerRecord> nextDue(std::chrono::milliseconds until)
    {
        std::shared_ptr<TimerRecord> best;
        for (const auto &weak : timers) {
            auto timer = weak.lock();
            if (!timer || !timer->active || timer->due > until)
                continue;
            if (!best || timer->due < best->due || (timer->due == best->due && timer->order < best->order))
                best = timer;
        }
        return best;
    }
};

namespace {

class ManualTimer final : public AppTimer {
public:
    ManualTimer(std::shared_ptr<ManualTimers::State> state, bool repeating)
        : m_state(std::move(state)), m_record(std::make_shared<TimerRecord>())
    {
        m_record->repeating = repeating;
        // Stored as a weak reference, so destroying the handle is enough to keep the timer from
        // firing again.
        m_state->timers.append(m_record);
    }

    void start(std::chrono::milliseconds interval, std::function<void()> onTimeout) override
    {
        m_record->interval = interval;
        m_record->due = m_state->now + interval;
        // A restart takes a new number, which puts the timer behind others due at the same time.
        m_record->order = m_state->nextOrder++;
        m_record->action = std::move(onTimeout);
        m_record->active = true;
    }
    void stop() override { m_record->active = false; }
    bool isActive() const override { return m_record->active; }

private:
    std::shared_ptr<ManualTimers::State> m_state;
    std::shared_ptr<TimerRecord> m_record;
};

} // namespace

ManualTimers::ManualTimers() : m_state(std::make_shared<State>()) {}

ManualTimers::~ManualTimers() = default;

std::unique_ptr<AppTimer> ManualTimers::create(Mode mode)
{
    return std::make_unique<ManualTimer>(m_state, mode == Mode::Repeating);
}

void ManualTimers::advance(std::chrono::milliseconds by)
{
    const std::chrono::milliseconds until = m_state->now + by;
    while (auto timer = m_state->nextDue(until)) {
        // The action sees the timer's own due time as now: a 5 ms timer started by an action at 10
        // is due at 15 and still fires within an advance to 25.
        m_state->now = timer->due;
        if (timer->repeating) {
            // The record is updated before the action runs, so a stop() or start() inside the
            // action has the last word. With an interval of 10, advancing from 0 to 25 fires at 10
            // and 20 and leaves 30 due. The 1 ms minimum keeps a zero interval from being due
            // forever, which would never end the loop.
            timer->due += std::max(timer->interval, std::chrono::milliseconds(1));
            timer->order = m_state->nextOrder++;
        } else {
            timer->active = false;
        }
        const std::function<void()> action = timer->action; // the action may restart or drop it
        if (action)
            action();
    }
    m_state->now = until;
    m_state->timers.removeIf([](const std::weak_ptr<TimerRecord> &weak) { return weak.expired(); });
}

std::chrono::milliseconds ManualTimers::elapsed() const
{
    return m_state->now;
}

int ManualTimers::activeCount() const
{
    return int(activeIntervals().size());
}

QList<std::chrono::milliseconds> ManualTimers::activeIntervals() const
{
    QList<std::chrono::milliseconds> intervals;
    for (const auto &weak : m_state->timers) {
        if (auto timer = weak.lock(); timer && timer->active)
            intervals.append(timer->interval);
    }
    return intervals;
}

} // namespace tillora::testing
