/*
 * Turns a dialog into one awaitable answer: a choice, a dismissal or the view's destruction
 * completes a shared result, and whichever comes first decides it.
 */
#include "text_choice_state.h"

#include "platform/dialog_host.h"

namespace tillora {

TextChoiceState::TextChoiceState(QObject *parent) : QObject(parent) {}

void TextChoiceState::dismiss()
{
    if (m_result.complete(std::nullopt))
        emit finished();
}

void TextChoiceState::answer(const QString &text)
{
    if (m_result.complete(text))
        emit finished();
}

QCoro::Task<std::optional<QString>> askTextChoice(QObject *context, QString relativePath, TextChoiceState *state,
                                                  QString reportContext)
{
    // The coroutine holds its own handle on the result, so the wait does not go through `state`.
    const Completer<std::optional<QString>> answer = state->result();
    QObject *view = openDialogView(context, relativePath, state, reportContext);
    if (!view)
        co_return std::nullopt;
    QObject::connect(view, &QObject::destroyed, state, [state] { state->viewGone(); });
    const std::optional<QString> chosen = co_await answer;
    co_return chosen;
}

} // namespace tillora
