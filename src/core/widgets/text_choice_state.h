#pragma once

#include "platform/completer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

// The state of a dialog that answers one chosen text (a code, an id) or none when dismissed. It
// answers once: a choice, a dismissal or the view's closing after the first answer changes
// nothing, and `finished` is emitted once, with the answer.
class TextChoiceState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    Q_INVOKABLE void dismiss();
    // The view closed in any way: a dialog not yet answered answers none.
    Q_INVOKABLE void viewGone() { dismiss(); }

    Completer<std::optional<QString>> result() const { return m_result; }
    bool isFinished() const { return m_result.isCompleted(); }

signals:
    // Answered: the view closes.
    void finished();

protected:
    explicit TextChoiceState(QObject *parent);

    void answer(const QString &text);

private:
    Completer<std::optional<QString>> m_result;
};

// Opens the dialog view at `relativePath` with `state` (see openDialogView) and answers what the
// state answers; none when the view could not open (the state is gone then).
QCoro::Task<std::optional<QString>> askTextChoice(QObject *context, QString relativePath, TextChoiceState *state,
                                                  QString reportContext);

} // namespace tillora
