#include "guarded_form_state.h"

#include "core/layout/back_chain.h"
#include "platform/detached_task.h"

// Every awaited call is first kept in a named task: GCC 12 destroys temporaries made inside a
// co_await expression twice.

namespace tillora {

GuardedFormState::GuardedFormState(QString logName, QObject *parent) : QObject(parent), m_logName(std::move(logName)) {}

GuardedFormState::~GuardedFormState()
{
    m_gone = true;
}

void GuardedFormState::requestClose()
{
    closeGuarded(QVariant(), m_logName + QStringLiteral(".requestClose"));
}

void GuardedFormState::dismiss()
{
    requestClose();
}

void GuardedFormState::closeGuarded(const QVariant &result, const QString &context)
{
    if (isFinished() || m_gone)
        return;
    if (!isDirty()) {
        finish(result);
        return;
    }
    // What was typed is not given up without asking.
    if (m_asking)
        return;
    runDetached(askThenFinish(result), context);
}

QCoro::Task<void> GuardedFormState::askThenFinish(QVariant result)
{
    QPointer<GuardedFormState> self(this);
    m_asking = true;
    QCoro::Task<bool> question = showDiscardChangesDialog(m_view ? m_view : QPointer<QObject>(this));
    const bool discard = co_await std::move(question);
    if (!self || self->m_gone)
        co_return;
    m_asking = false;
    if (discard)
        finish(result);
}

void GuardedFormState::viewGone()
{
    m_gone = true;
    if (!isFinished())
        answer(QVariant());
}

void GuardedFormState::finish(const QVariant &result)
{
    if (isFinished())
        return;
    answer(result);
    emit finished();
}

void GuardedFormState::notify()
{
    if (!m_gone)
        emit changed();
}

} // namespace tillora
