#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace tillora {

// A form dialog that guards what was typed: closing it (the close button, Cancel, a tap outside,
// Escape, back) with unsaved input asks first (the discard question), a clean one closes at once.
// It closes once: the first answer stands, and a form whose view went away answers "none". What
// counts as unsaved, what a save sends and the answer's type are the form's own (the subclasses).
class GuardedFormState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    ~GuardedFormState() override;

    // Unsaved input.
    virtual bool isDirty() const = 0;
    // Answered (saved, discarded, or the view went).
    virtual bool isFinished() const = 0;

    // The close button and Cancel: asks when dirty, closes without a result on "discard".
    Q_INVOKABLE void requestClose();
    // A tap outside, Escape, back: closes at once when clean, else asks as requestClose does.
    Q_INVOKABLE void dismiss();
    // The view is gone: late answers are dropped; the result, if none was given, is none.
    Q_INVOKABLE void viewGone();
    // Where the discard question is asked (the dialog view).
    void setView(QObject *view) { m_view = view; }

signals:
    void changed();
    // The view closes itself on this.
    void finished();

protected:
    // logName: the prefix of reported failures ("<name>.requestClose").
    GuardedFormState(QString logName, QObject *parent);

    bool isGone() const { return m_gone; }
    // Changed, unless the view is gone.
    void notify();
    // Closes with result (an invalid QVariant: none), asking first when dirty; nothing once
    // answered or gone. context: where a failure of the question is reported.
    void closeGuarded(const QVariant &result, const QString &context);
    // Closes with result unless already answered.
    void finish(const QVariant &result);
    // Where the form's own dialogs open: the view, else the form.
    QObject *dialogContext() { return m_view ? m_view.data() : this; }
    // Stores the answer in the form's result (an invalid QVariant: none).
    virtual void answer(const QVariant &result) = 0;
    const QString &logName() const { return m_logName; }

private:
    QCoro::Task<void> askThenFinish(QVariant result);

    QString m_logName;
    bool m_asking = false;
    bool m_gone = false;
    QPointer<QObject> m_view;
};

} // namespace tillora
