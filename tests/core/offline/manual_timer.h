#pragma once

#include "core/offline/one_shot_timer.h"

#include <QList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tillora::testing {

// A one-shot timer the test fires by hand. The owner of the timer holds the timer; the test
// keeps the shared state to look at what was asked and to fire it.
class ManualTimer final : public OneShotTimer {
public:
    struct State {
        std::optional<std::chrono::milliseconds> pending; // the delay of the running wait
        std::function<void()> callback;
        std::function<void()> lastCallback; // kept after a stop, to fire a stale wait on purpose
        QList<std::chrono::milliseconds> starts;

        bool isPending() const { return pending.has_value(); }
        // Ends the running wait as if its time had come; false when none runs.
        bool fire()
        {
            if (!pending)
                return false;
            pending.reset();
            const std::function<void()> run = std::move(callback);
            callback = nullptr;
            run();
            return true;
        }
    };

    explicit ManualTimer(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    static std::unique_ptr<OneShotTimer> make(const std::shared_ptr<State> &state)
    {
        return std::make_unique<ManualTimer>(state);
    }

    void start(std::chrono::milliseconds delay, std::function<void()> onExpiry) override
    {
        m_state->pending = delay;
        m_state->callback = onExpiry;
        m_state->lastCallback = std::move(onExpiry);
        m_state->starts.append(delay);
    }
    void stop() override
    {
        m_state->pending.reset();
        m_state->callback = nullptr;
    }
    bool isActive() const override { return m_state->pending.has_value(); }

private:
    std::shared_ptr<State> m_state;
};

} // namespace tillora::testing
