#include "core/widgets/confirmation_dialog.h"

#include "core/observability/error_reporter.h"
#include "core/theme/app_icons.h"
#include "core/utils/detached_task.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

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
    setBusy(true);
    runDetached(runConfirm(), QStringLiteral("ConfirmationDialog.onConfirm"));
}

QCoro::Task<void> ConfirmationDialogState::runConfirm()
{
    QPointer<ConfirmationDialogState> self(this);
    try {
        QCoro::Task<void> action = m_options.onConfirm();
        co_await action;
        if (self && !self->m_viewGone)
            self->finish(true);
    } catch (...) {
        // The action tells the user itself when it wants to; the dialog stays so they can retry or cancel.
        ErrorReporter::report(std::current_exception(), QStringLiteral("ConfirmationDialog.onConfirm"));
    }
    if (self && !self->m_viewGone)
        self->setBusy(false);
}

void ConfirmationDialogState::cancel()
{
    if (m_busy)
        return;
    finish(false);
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
    finish(false);
}

void ConfirmationDialogState::finish(bool confirmed)
{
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

namespace {

QQuickWindow *windowOf(QObject *context)
{
    for (QObject *at = context; at; at = at->parent()) {
        if (auto *item = qobject_cast<QQuickItem *>(at); item && item->window())
            return item->window();
        if (auto *window = qobject_cast<QQuickWindow *>(at))
            return window;
    }
    return nullptr;
}

} // namespace

QCoro::Task<bool> showConfirmationDialog(QObject *context, ConfirmationDialogState::Options options)
{
    QQuickWindow *window = windowOf(context);
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!window || !engine) {
        ErrorReporter::report(QStringLiteral("No window to ask in"), QStringLiteral("showConfirmationDialog"));
        co_return false;
    }

    auto *state = new ConfirmationDialogState(std::move(options));
    QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Tillora/core/widgets/ConfirmationDialog.qml")));
    QObject *dialog = component.createWithInitialProperties(
        {{QStringLiteral("state"), QVariant::fromValue(state)},
         {QStringLiteral("parent"), QVariant::fromValue(window->contentItem())}});
    if (!dialog) {
        ErrorReporter::report(component.errorString(), QStringLiteral("showConfirmationDialog"));
        delete state;
        co_return false;
    }
    state->setParent(dialog);
    dialog->setParent(window); // goes with the window at the latest
    QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
    // The view closes itself once answered; it is deleted when its exit has run.
    QObject::connect(dialog, SIGNAL(closed()), dialog, SLOT(deleteLater()));
    QObject::connect(dialog, &QObject::destroyed, state, [state] { state->viewGone(); });
    QMetaObject::invokeMethod(dialog, "open");

    const Completer<bool> answer = state->result();
    const bool confirmed = co_await answer;
    co_return confirmed;
}

} // namespace tillora
