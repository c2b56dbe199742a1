#pragma once

// Internals shared by the parts of AppDatabase (not for use elsewhere).

#include "app_database.h"
#include "sqlite_connection.h"
#include "table_companions.h"

#include <coroutine>
#include <memory>
#include <vector>

namespace tillora {

// What a job may do besides answering: note the tables it really wrote, and hand over texts
// to report on the UI thread (the worker never calls ErrorReporter itself).
struct JobScope {
    SqliteConnection &db;
    int written = 0;
    QList<std::pair<QString, QString>> reports; // error, context
    QList<ProductCacheEdit> edits;              // what the product cache writes changed
    // The outbox rows the job added, as stored, when adding them is all it wrote to the outbox:
    // the watches then follow from their last answer instead of querying again.
    QList<OutboxData> outboxAdded;
};

struct AppDatabase::WatchQuery {
    std::function<std::any(SqliteConnection &)> query;
    // The answer after rows were added, made from the last answer (which it may take apart);
    // none: the query runs again.
    std::function<std::any(std::any &last, const QList<OutboxData> &added)> follow;
    // The last answer, kept on the database thread only (never read elsewhere).
    mutable std::any last;
    mutable bool hasLast = false;
};

struct AppDatabase::Outcome {
    std::any value;
    std::exception_ptr error;
    int written = 0;
    QList<std::pair<QString, QString>> reports;
    QList<ProductCacheEdit> edits;
    QList<OutboxData> outboxAdded;
    struct WatchResult {
        quint64 id = 0;
        std::any value;
        std::exception_ptr error;
    };
    std::vector<WatchResult> watchResults;
    // Set when this job found the file damaged and put it aside: where it went, and how many
    // of its outbox rows the new file holds.
    std::optional<std::pair<QString, int>> setAside;
};

// Worker-side state: the connection, opened on the first job.
struct AppDatabase::Impl {
    QString filePath;
    QString legacyDir;
    std::unique_ptr<SqliteConnection> connection;

    // Opens (moving an older install's file first) and upgrades; notes a move in reports.
    SqliteConnection &open(QList<std::pair<QString, QString>> &reports);
    // After `why` showed the file damaged: closes it, moves it aside whole (with its companions)
    // under a dated name, opens a new file and carries into it every outbox row that still reads
    // from the old one, ids and all. Answers where the old file went and the rows carried; throws
    // (the file left where it is) when it cannot be moved.
    std::pair<QString, int> setAsideDamaged(const DatabaseError &why, QList<std::pair<QString, QString>> &reports);
};

template <typename R> class AppDatabase::JobAwaiter {
public:
    using Fn = std::function<R(JobScope &)>;

    JobAwaiter(AppDatabase *database, Fn fn, int tables)
        : m_database(database), m_fn(std::move(fn)), m_tables(tables), m_state(std::make_shared<State>())
    {
    }

    bool await_ready() const noexcept { return false; }

    // A closed database answers at once: the awaiting coroutine goes on with the error instead
    // of staying suspended on a job that will never run.
    bool await_suspend(std::coroutine_handle<> handle)
    {
        if (m_database->m_closed) {
            m_state->error = AppDatabase::closedError();
            return false;
        }
        auto state = m_state;
        m_database->post([fn = std::move(m_fn)](JobScope &scope) -> std::any { return std::any(fn(scope)); },
                         [state, handle](const Outcome &outcome) {
                             state->error = outcome.error;
                             if (!outcome.error)
                                 state->value = std::any_cast<R>(outcome.value);
                             handle.resume();
                         },
                         m_tables);
        return true;
    }

    R await_resume()
    {
        if (m_state->error)
            std::rethrow_exception(m_state->error);
        return std::move(*m_state->value);
    }

private:
    struct State {
        std::optional<R> value;
        std::exception_ptr error;
    };
    AppDatabase *m_database;
    Fn m_fn;
    int m_tables;
    std::shared_ptr<State> m_state;
};

// Callers keep the awaiter in a named local and co_await that: GCC 12 destroys temporaries
// made inside a co_await expression (the job lambda and its captures) twice.
template <typename R> AppDatabase::JobAwaiter<R> AppDatabase::run(std::function<R(JobScope &)> job, int tables)
{
    return JobAwaiter<R>(this, std::move(job), tables);
}

namespace dbtime {

// Whole seconds since the epoch, rounded toward minus infinity (how times are stored).
qint64 floorSeconds(const DateTime &time);
// The smallest stored second that is at or after the instant (for "at or after" queries).
qint64 ceilSeconds(const DateTime &time);
DateTime fromSeconds(qint64 seconds);
// Now, from the app's clock (read on the calling thread).
DateTime now();

} // namespace dbtime

} // namespace tillora
