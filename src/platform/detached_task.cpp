/*
 * Runs a task nobody awaits by wrapping it in a coroutine that catches what it throws; task and
 * context are taken by value so that they live in the coroutine's frame until it ends.
 */
#include "detached_task.h"

#include "platform/error_reporter.h"

namespace tillora {

namespace {

QCoro::Task<void> guarded(QCoro::Task<void> task, QString context)
{
    try {
        co_await std::move(task);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), context);
    }
}

} // namespace

void runDetached(QCoro::Task<void> task, QString context) { guarded(std::move(task), std::move(context)); }

} // namespace tillora
