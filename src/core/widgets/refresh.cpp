/*
 * Reloads a screen's data past the response cache, for a callback, a Refreshable or a view's
 * RefreshRunner. The runner goes from run() to the detached runOnce(), which marks the cache
 * stale, awaits the reload, reports a failure and then clears busy. The busy flag is what keeps a
 * second run from starting meanwhile.
 */
#include "refresh.h"

#include "core/network/api_cache_manager.h"
#include "platform/detached_task.h"
#include "platform/error_reporter.h"

namespace tillora {

QCoro::Task<void> refreshFromServer(std::function<QCoro::Task<void>()> onRefresh)
{
    // Has to come before onRefresh(): a QCoro task starts running when called, so its first
    // request could otherwise still be answered from the cache.
    ApiCacheManager::instance().markAllStale();
    QCoro::Task<void> reload = onRefresh();
    co_await std::move(reload);
}

QCoro::Task<void> refreshFromServer(Refreshable &target)
{
    ApiCacheManager::instance().markAllStale();
    QCoro::Task<void> reload = target.refresh();
    co_await std::move(reload);
}

void RefreshRunner::setTarget(QObject *target)
{
    if (m_target == target)
        return;
    // A holder that inherits Refreshable without declaring it (Q_INTERFACES) fails the cast, and
    // its refresh would silently do nothing: say so where it is wired.
    if (target && !qobject_cast<Refreshable *>(target))
        qWarning("RefreshRunner: %s is no Refreshable (missing Q_INTERFACES?)", target->metaObject()->className());
    m_target = target;
    emit targetChanged();
}

void RefreshRunner::run()
{
    if (m_busy)
        return;
    // The cast gives null for a target that was destroyed or is no Refreshable; run() then ends
    // without busy or finished().
    auto *target = qobject_cast<Refreshable *>(m_target.data());
    if (!target)
        return;
    // Set before the task is created, since a refresh that never suspends would clear busy inside
    // the next call.
    setBusy(true);
    runDetached(runOnce(target), QStringLiteral("RefreshRunner.run"));
}

QCoro::Task<void> RefreshRunner::runOnce(Refreshable *target)
{
    // Watches the runner across the await; afterwards members are reached through `self`, not
    // `this`.
    QPointer<RefreshRunner> self(this);
    try {
        QCoro::Task<void> refresh = refreshFromServer(*target);
        co_await std::move(refresh);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("RefreshRunner.run"));
    }
    if (!self)
        co_return;
    // Busy is cleared before finished() is emitted, so a handler of that signal can call run()
    // again.
    self->setBusy(false);
    emit self->finished();
}

void RefreshRunner::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

} // namespace tillora
