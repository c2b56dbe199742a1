#pragma once

#include "platform/completer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace tillora {

// Runs work on the shared thread pool and resumes the awaiting coroutine on the UI thread.
// Without an application object the work runs at once.
template <typename T> QCoro::Task<T> onWorkerThread(std::function<T()> work)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        co_return work();
    struct Outcome {
        std::optional<T> value;
        std::exception_ptr failure;
    };
    Completer<std::shared_ptr<Outcome>> done;
    QThreadPool::globalInstance()->start([work = std::move(work), done, app = QPointer<QCoreApplication>(app)] {
        auto outcome = std::make_shared<Outcome>();
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->failure = std::current_exception();
        }
        // The completer is only touched on the UI thread.
        QMetaObject::invokeMethod(
            app.data(), [done, outcome]() mutable { done.complete(outcome); }, Qt::QueuedConnection);
    });
    const std::shared_ptr<Outcome> outcome = co_await done;
    if (outcome->failure)
        std::rethrow_exception(outcome->failure);
    co_return std::move(*outcome->value);
}

} // namespace tillora
