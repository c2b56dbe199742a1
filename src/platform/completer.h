#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tillora {

namespace detail {
// Resumes `waiter` from the event loop (at once when there is no application). A wake-up that the
// application drops unrun still wakes its waiter, so no coroutine is left suspended forever with
// its frame and all it holds: the wake-ups still queued when the application is destroyed are
// run as it starts to go away, while posting events is still safe. (Running them from the
// destruction of the queued events would run them under Qt's post-event lock: a waiter that
// posted anything then, a deleteLater() say, deadlocked the exit.)
void wakeLater(std::coroutine_handle<> waiter);
} // namespace detail

// A result that many coroutines can await, completed once. (A QCoro task can be awaited only
// once; the shared PIN prompt and the cache's in-flight records need more listeners.)
// Copies share one state. Waiters resume from the event loop, never inside complete(), so the
// completing code finishes its own step before anyone else runs.
template <typename T> class Completer {
public:
    Completer() : m_state(std::make_shared<State>()) {}

    bool isCompleted() const { return m_state->value.has_value(); }
    const std::optional<T> &value() const { return m_state->value; }

    // Answers false (and changes nothing) when already completed.
    bool complete(T value)
    {
        if (m_state->value)
            return false;
        m_state->value = std::move(value);
        std::vector<std::coroutine_handle<>> waiters;
        waiters.swap(m_state->waiters);
        for (std::coroutine_handle<> waiter : waiters)
            detail::wakeLater(waiter);
        return true;
    }

    bool sameAs(const Completer &other) const { return m_state == other.m_state; }

    // co_await completer: a copy of the value once it is there.
    auto operator co_await() const noexcept
    {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->value.has_value(); }
            void await_suspend(std::coroutine_handle<> waiter) { state->waiters.push_back(waiter); }
            T await_resume() const { return *state->value; }
        };
        return Awaiter{m_state};
    }

private:
    struct State {
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
    };
    std::shared_ptr<State> m_state;
};

} // namespace tillora
