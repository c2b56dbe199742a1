#pragma once

#include "core/network/shown_text.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <exception>

namespace tillora {

// A dialog form's submit state: the shown failure, busy while a submit runs, and whether its view
// is still there. A tap outside, back or Escape closes the view at any time, also during a submit;
// an answer that comes after that touches nothing. A submit that succeeds keeps busy: the form is
// on its way out. What the form holds, checks and sends is its own (the subclasses).
class DialogFormState : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)

public:
    QString error() const { return m_error.text(); }
    bool busy() const { return m_busy; }
    // The view has closed in any way: what is still under way touches nothing of it, and the form
    // answers that it closed without a result.
    Q_INVOKABLE void viewGone();

signals:
    void changed();
    // The form submitted and closes.
    void finished();

protected:
    explicit DialogFormState(QObject *parent);

    bool shown() const { return !m_viewGone; }
    // A submit may start (none is running); the shown failure is cleared.
    bool beginSubmit();
    // A check refused the input: the text of key shows, nothing is sent.
    void refuse(const QString &key);
    // The input is on its way.
    void markBusy();
    // A submit's request failed: reported under context; a form still shown leaves busy and shows
    // the failure's text.
    // form: null when it is gone.
    static void submitFailed(DialogFormState *form, std::exception_ptr failure, const QString &context);
    // The answer when the view closed before a submit succeeded.
    virtual void closedWithoutResult() = 0;

private:
    ShownText m_error;
    bool m_busy = false;
    bool m_viewGone = false;
};

} // namespace tillora
