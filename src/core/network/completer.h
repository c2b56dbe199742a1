#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tillora {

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
        QCoreApplication *app = QCoreApplication::instance();
        for (std::coroutine_handle<> waiter : waiters) {
            if (app)
                QMetaObject::invokeMethod(
                    app, [resume = std::make_shared<Resume>(waiter)] { resume->run(); }, Qt::QueuedConnection);
            else
                waiter.resume(); // no event loop to defer to
        }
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
    // A waiter's queued wake-up. The application drops the events still queued when it goes away
    // (and a test can drop them); the waiter is then woken as the wake-up is destroyed, so its
    // coroutine still runs to its end and frees its frame instead of waiting forever.
    class Resume {
    public:
        explicit Resume(std::coroutine_handle<> waiter) : m_waiter(waiter) {}
        Resume(const Resume &) = delete;
        Resume &operator=(const Resume &) = delete;
        ~Resume() { run(); }
        void run()
        {
            if (std::coroutine_handle<> waiter = std::exchange(m_waiter, nullptr))
                waiter.resume();
        }

    private:
        std::coroutine_handle<> m_waiter;
    };

    struct State {
        std::optional<T> value;
        std::vector<std::coroutine_handle<>> waiters;
    };
    std::shared_ptr<State> m_state;
};

} // namespace tillora
