#include "platform/completer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>

#include <unordered_set>

namespace tillora::detail {

namespace {

class QueuedWakeUp;

// The wake-ups queued and not yet run, and the application whose teardown runs them.
struct Queue {
    QMutex mutex;
    std::unordered_set<QueuedWakeUp *> pending;
    QCoreApplication *hookedApp = nullptr;
};

Queue &queue()
{
    static Queue *q = new Queue; // outlives every static destructor that could still wake a waiter
    return *q;
}

class QueuedWakeUp {
public:
    explicit QueuedWakeUp(std::coroutine_handle<> waiter) : m_waiter(waiter)
    {
        Queue &q = queue();
        const QMutexLocker lock(&q.mutex);
        q.pending.insert(this);
    }
    QueuedWakeUp(const QueuedWakeUp &) = delete;
    QueuedWakeUp &operator=(const QueuedWakeUp &) = delete;
    // Dropped unrun (a test removing the queued events): the waiter still wakes.
    ~QueuedWakeUp() { run(); }

    void run()
    {
        if (std::coroutine_handle<> waiter = take())
            waiter.resume();
    }

    std::coroutine_handle<> take()
    {
        Queue &q = queue();
        const QMutexLocker lock(&q.mutex);
        q.pending.erase(this);
        return takeUnlocked();
    }

    // With the queue's lock held and this wake-up already out of the pending set.
    std::coroutine_handle<> takeUnlocked() { return std::exchange(m_waiter, nullptr); }

private:
    std::coroutine_handle<> m_waiter;
};

// Runs as the application starts to go away (its post routines), before it destroys the events
// still queued. A woken waiter may queue further wake-ups: they are run too, until none is left.
void wakeEveryQueuedWaiter()
{
    for (;;) {
        std::coroutine_handle<> waiter;
        {
            Queue &q = queue();
            const QMutexLocker lock(&q.mutex);
            q.hookedApp = nullptr;
            for (auto it = q.pending.begin(); it != q.pending.end() && !waiter;) {
                QueuedWakeUp *wake = *it;
                it = q.pending.erase(it);
                waiter = wake->takeUnlocked();
            }
            if (!waiter)
                return;
        }
        waiter.resume();
    }
}

} // namespace

void wakeLater(std::coroutine_handle<> waiter)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        waiter.resume(); // no event loop to defer to
        return;
    }
    {
        Queue &q = queue();
        const QMutexLocker lock(&q.mutex);
        if (q.hookedApp != app) {
            q.hookedApp = app;
            qAddPostRoutine(&wakeEveryQueuedWaiter);
        }
    }
    QMetaObject::invokeMethod(
        app, [wake = std::make_shared<QueuedWakeUp>(waiter)] { wake->run(); }, Qt::QueuedConnection);
}

} // namespace tillora::detail
