#pragma once

#include <QThread>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace tillora {

// The one background thread of the local database. Jobs run one after another in the order
// they were posted; stop() lets the jobs already queued finish before the thread ends, so a
// write that was handed over is never dropped at shutdown.
class DbWorker final : public QThread {
public:
    using Job = std::function<void()>;

    explicit DbWorker(QObject *parent = nullptr);
    ~DbWorker() override;

    // Thread-safe. Jobs posted after stop() are dropped.
    void post(Job job);
    // Runs the queued jobs, then ends the thread and waits for it.
    void stop();

protected:
    void run() override;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
};

} // namespace tillora
