/*
 * Holds one question from opening to its single answer. A press either answers directly or first
 * runs the supplied action, during which confirm, cancel and dismiss are refused. All outcomes
 * meet in finish(), which completes the result that showConfirmationDialog() awaits. Loss of the
 * view is the one event that answers even while busy.
 */
#include "core/widgets/confirmation_dialog.h"

#include "core/theme/app_icons.h"
#include "platform/detached_task.h"
#include "platform/dialog_host.h"
#include "platform/error_reporter.h"

#include <QCoreApplication>

namespace tillora {

ConfirmationDialogState::ConfirmationDialogState(Options options, QObject *parent)
    : QObject(parent), m_options(std::move(options))
{
}

QColor ConfirmationDialogState::accentFor(Variant variant)
{
    return variant == Variant::Destructive ? QColor(0xEF4444) : QColor(0x2563EB);
}

char32_t ConfirmationDialogState::defaultIconFor(Variant variant)
{
    return variant == Variant::Destructive ? icons::kTriangleAlert : icons::kCircleHelp;
}

QString ConfirmationDialogState::confirmLabel() const
{
    return m_options.confirmText.toUpper();
}

QString ConfirmationDialogState::cancelLabel() const
{
    const QString text = m_options.cancelText.isEmpty() ? QCoreApplication::translate("", "common.cancel")
                                                        : m_options.cancelText;
    return text.toUpper();
}

int ConfirmationDialogState::icon() const
{
    return int(m_options.icon ? m_options.icon : defaultIconFor(m_options.variant));
}

void ConfirmationDialogState::confirm()
{
    if (m_busy || isFinished())
        return;
    if (!m_options.onConfirm) {
        finish(true);
        return;
    }
    // Set before the task starts, so a second press cannot run the action twice.
    setBusy(true);
    runDetached(runConfirm(), QStringLiteral("ConfirmationDialog.onConfirm"));
}

QCoro::Task<void> ConfirmationDialogState::runConfirm()
{
    QPointer<ConfirmationDialogState> self(this);
    try {
        QCoro::Task<void> action = m_options.onConfirm();
        co_await action;
        // If the view went away during the action, the answer false has already been given and the
        // action's success no longer changes it.
        if (self && !self->m_viewGone)
            self->finish(true);
    } catch (...) {
        // The action tells the user itself when it wants to; the dialog stays so they can retry or cancel.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ConfirmationDialog.onConfirm"));
    }
    // Also reached after a failure, which frees the buttons for a retry. The pointer is tested
    // again because handlers of finished may have deleted the state.
    if (self && !self->m_viewGone)
        self->setBusy(false);
}

void ConfirmationDialogState::cancel()
{
    if (m_busy)
        return;
    finish(false);
}

bool ConfirmationDialogState::enterPressed(bool cancelFocused, bool autoRepeat)
{
    // A held Enter after a confirm would press again once a failed action has ended.
    if (autoRepeat)
        return true;
    if (cancelFocused)
        cancel();
    else
        confirm();
    return true;
}

bool ConfirmationDialogState::dismiss()
{
    if (m_busy)
        return false;
    finish(false);
    return true;
}

void ConfirmationDialogState::viewGone()
{
    m_viewGone = true;
    // Skips the busy check on purpose: without a view nobody could answer later, and the awaiting
    // caller would hang.
    finish(false);
}

void ConfirmationDialogState::finish(bool confirmed)
{
    // Only the call that completes the result emits, so closing the view after a confirm cannot
    // turn true into false.
    if (m_result.complete(confirmed))
        emit finished(confirmed);
}

void ConfirmationDialogState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

QCoro::Task<bool> showConfirmationDialog(QObject *context, ConfirmationDialogState::Options options)
{
    auto *state = new ConfirmationDialogState(std::move(options));
    // Taken before the view opens, so the wait below uses its own handle and not the state, which
    // may be gone by then.
    const Completer<bool> answer = state->result();
    QObject *dialog = openDialogView(context, QStringLiteral("core/widgets/ConfirmationDialog.qml"), state,
                                     QStringLiteral("showConfirmationDialog"));
    if (!dialog)
        co_return false;
    // With the state as context object, the connection ends with it and the handler never runs on
    // a deleted state.
    QObject::connect(dialog, &QObject::destroyed, state, [state] { state->viewGone(); });
    const bool confirmed = co_await answer;
    co_return confirmed;
}

} // namespace tillora
