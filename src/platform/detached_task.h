#pragma once

#include <QString>

#include <QCoroTask>

namespace tillora {

// Starts a task from a callback, a signal or a timer, where nobody can await it: it runs on,
// and whatever it throws is reported under context instead of reaching the event loop.
void runDetached(QCoro::Task<void> task, QString context);

} // namespace tillora
