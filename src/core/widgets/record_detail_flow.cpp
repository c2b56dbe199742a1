/*
 * Runs the loads, confirmed writes and payment attempts of a record's page as coroutines that may
 * finish after the page has gone. Each flow object shares a small Life flag with its running
 * coroutines; the destructor sets it, and a coroutine asks its own copy after an await before it
 * touches a member. Loads are also numbered, so an older answer is told from the newest one. State
 * changes reach the holder through the notify callback given at construction.
 */
#include "record_detail_flow.h"

#include "core/network/error_text.h"
#include "core/sync/sale_submitter.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/view_visible.h"

#include <QQuickItem>

namespace tillora {

RecordDetailFlow::RecordDetailFlow(std::function<void()> notify, DropAnswers drop)
    : m_notify(std::move(notify)), m_drop(drop)
{
}

RecordDetailState::RecordDetailState(QObject *parent, RecordDetailFlow::DropAnswers drop)
    : QObject(parent), m_flow([this] { emit changed(); }, drop)
{
}

RecordDetailState::~RecordDetailState() = default;

RecordDetailFlow::~RecordDetailFlow()
{
    // Coroutines still waiting hold their own reference to this flag, so they can read it after
    // the flow's members are freed.
    m_life->gone = true;
}

bool RecordDetailFlow::setId(const QString &id)
{
    if (id == m_id)
        return false;
    // From "" to "7" this returns true without a signal; from "7" to "8" it signals and returns
    // false. Setting the same id again does neither.
    const bool first = m_id.isEmpty();
    m_id = id;
    if (!first)
        notify();
    return first;
}

void RecordDetailFlow::setView(QObject *view)
{
    if (view == m_view)
        return;
    m_view = view;
    notify();
}

bool RecordDetailFlow::shown() const
{
    if (m_life->gone)
        return false;
    // The QPointer also turns null when the view is destroyed; from then on the gone flag alone
    // decides.
    if (!m_view)
        return true;
    return viewVisible(m_view.data());
}

QVariant RecordDetailFlow::qmlError() const
{
    return m_error.isEmpty() ? QVariant() : QVariant(m_error.text());
}

void RecordDetailFlow::notify() const
{
    if (!m_life->gone && m_notify)
        m_notify();
}

bool RecordDetailFlow::current(int generation) const
{
    // With loads 1 and 2 running, m_generation is 2, so the answer to load 1 is refused whichever
    // comes first.
    if (m_life->gone || m_generation != generation)
        return false;
    return m_drop == DropAnswers::onceGone || shown();
}

void RecordDetailFlow::beginLoad(const LoadOptions &options)
{
    // A quiet load leaves the loading flag and the present error untouched and sends no signal.
    if (options.quiet)
        return;
    m_loading = true;
    if (options.clearErrorFirst)
        m_error.clear();
    notify();
}

void RecordDetailFlow::endLoad()
{
    m_loading = false;
    notify();
}

void RecordDetailFlow::failLoad(std::exception_ptr failure)
{
    // Also after a quiet reload: the page turns into its error state.
    m_error = ShownText::failure(failure, QStringLiteral("common.error"));
    // The error is set before this call, so the one signal sent here covers both the error and the
    // end of loading.
    endLoad();
}

QCoro::Task<RecordDetailFlow::Written> RecordDetailFlow::write(std::function<QCoro::Task<void>()> call, QString where,
                                                               QString errorFallback)
{
    if (m_life->gone)
        co_return Written::dropped;
    // Copied before the await, because `this` may be freed by the time the coroutine goes on.
    const std::shared_ptr<Life> life = m_life;
    std::exception_ptr failure;
    try {
        // The call sits inside the try, so a failure thrown while the request is being started is
        // handled like one from the await.
        QCoro::Task<void> request = call();
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    // Caught here: a confirmation dialog waiting on the write closes either way.
    if (failure)
        ErrorReporter::report(failure, where);
    // The order matters: shown() reads members, so it may run only when the flag says the flow
    // still exists. A hidden view gives `dropped` here whatever DropAnswers was chosen.
    if (life->gone || !shown())
        co_return Written::dropped;
    if (failure) {
        AppToast::instance().error(writeErrorMessage(failure, errorFallback));
        co_return Written::failed;
    }
    co_return Written::done;
}

namespace {

// A coroutine of its own, so that the lambda below can return a task on both branches without
// becoming a coroutine whose captures would have to outlive the await.
QCoro::Task<void> noWriteOnceGone()
{
    co_return;
}

} // namespace

ConfirmationDialogState::Options RecordDetailFlow::destructiveQuestion(QString title, QString message,
                                                                       QString confirmText,
                                                                       std::function<QCoro::Task<void>()> write) const
{
    ConfirmationDialogState::Options options;
    options.title = std::move(title);
    options.message = std::move(message);
    options.confirmText = std::move(confirmText);
    options.variant = ConfirmationDialogState::Variant::Destructive;
    // Not a coroutine: it only hands back the write's task, or one that does nothing.
    options.onConfirm = [life = m_life, write = std::move(write)]() -> QCoro::Task<void> {
        return life->gone ? noWriteOnceGone() : write();
    };
    return options;
}

// The first id is drawn in the initializer list, which works because m_newId is declared before
// m_offlineSyncId and is therefore ready.
RecordedPayment::RecordedPayment(IdGenerator newId, std::function<void()> notify)
    : m_newId(newId ? std::move(newId) : IdGenerator(&SaleSubmitter::newOfflineSyncId)), m_notify(std::move(notify)),
      m_offlineSyncId(m_newId())
{
}

RecordedPayment::~RecordedPayment()
{
    m_life->gone = true;
}

void RecordedPayment::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (m_notify)
        m_notify();
}

QCoro::Task<RecordedPayment::Outcome> RecordedPayment::submit(
    std::function<QCoro::Task<void>(QString offlineSyncId)> send, std::function<bool()> stillHere, QString where,
    QString errorFallback)
{
    const std::shared_ptr<Life> life = m_life;
    setBusy(true);
    std::exception_ptr failure;
    try {
        // If the attempt with id A fails, the next call sends A again; after A is recorded the
        // next one sends a fresh id.
        QCoro::Task<void> request = send(m_offlineSyncId);
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ErrorReporter::report(failure, where);
        // stillHere() is the holder's callback, so it is asked only after the flag shows this
        // object still exists.
        if (life->gone || !stillHere())
            co_return Outcome::dropped;
        // The id stays: the next attempt is the same payment.
        setBusy(false);
        AppToast::instance().error(writeErrorMessage(failure, errorFallback));
        co_return Outcome::failed;
    }
    // Must precede the renewal below, which writes a member and calls m_newId.
    if (life->gone)
        co_return Outcome::dropped;
    // Recorded: the next payment is a new one, even when the page is gone.
    m_offlineSyncId = m_newId();
    if (!stillHere())
        co_return Outcome::dropped;
    co_return Outcome::recorded;
}

} // namespace tillora
