/*
 * Feeds one thread from a locked queue: post() appends and signals, run() takes from the front
 * until stopping with nothing left.
 */
#include "db_worker.h"

namespace tillora {

DbWorker::DbWorker(QObject *parent) : QThread(parent)
{
    setObjectName(QStringLiteral("tillora-db"));
}

DbWorker::~DbWorker()
{
    // Joins the thread before the members run() uses are destroyed.
    stop();
}

void DbWorker::post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void DbWorker::stop()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, or run() could check, miss the signal and sleep on.
        m_stopping = true;
    }
    m_wake.notify_one();
    wait();
}

void DbWorker::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return; // stopping, and everything queued has run
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs unlocked, so a job can itself call post().
        job(); // jobs catch their own failures
    }
}

} // namespace tillora
