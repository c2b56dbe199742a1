#pragma once

#include "platform/completer.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

namespace tillora {

// The one yes/no dialog of the app. It either just reports the user's choice, or runs the confirmed action itself
// and stays on screen, busy, until that action has finished. Its view (ConfirmationDialog.qml) only shows this
// state and hands the user's presses back.
class ConfirmationDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Opened by showConfirmationDialog.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString message READ message CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(Variant variant READ variant CONSTANT)
    Q_PROPERTY(int icon READ icon CONSTANT)
    Q_PROPERTY(QColor accent READ accent CONSTANT)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool finished READ isFinished NOTIFY finished)

public:
    enum class Variant { Normal, Destructive };
    Q_ENUM(Variant)

    struct Options {
        QString title;
        QString message;
        QString confirmText;
        QString cancelText;  // empty: the translation of "common.cancel"
        Variant variant = Variant::Normal;
        char32_t icon = 0;   // 0: the variant's own icon
        // When set, runs on confirm while the dialog shows busy; a throw is reported and the dialog stays.
        std::function<QCoro::Task<void>()> onConfirm;
    };

    explicit ConfirmationDialogState(Options options, QObject *parent = nullptr);

    static QColor accentFor(Variant variant);
    static char32_t defaultIconFor(Variant variant);

    QString title() const { return m_options.title; }
    QString message() const { return m_options.message; }
    // Both labels are shown in capitals.
    QString confirmLabel() const;
    QString cancelLabel() const;
    Variant variant() const { return m_options.variant; }
    int icon() const;
    QColor accent() const { return accentFor(m_options.variant); }
    bool busy() const { return m_busy; }
    bool isFinished() const { return m_result.isCompleted(); }

    // The confirm button: true at once, or after onConfirm has completed. Nothing while busy.
    Q_INVOKABLE void confirm();
    // The cancel button: false. Nothing while busy.
    Q_INVOKABLE void cancel();
    // Enter or keypad Enter in the dialog: the confirm button's press, or the cancel button's
    // while the keyboard focus is on that one. A held key's repeats do nothing. Answers whether
    // the key was the dialog's.
    Q_INVOKABLE bool enterPressed(bool cancelFocused, bool autoRepeat);
    // Any other way of closing (back, Escape, a tap outside, the view going away): false. Refused while busy.
    // Answers whether the dialog may close.
    Q_INVOKABLE bool dismiss();
    // The view is gone: nothing that is still running may touch it; the answer, if none was given, is false.
    Q_INVOKABLE void viewGone();

    // The user's answer, once given.
    Completer<bool> result() const { return m_result; }

signals:
    void busyChanged();
    void finished(bool confirmed);

private:
    QCoro::Task<void> runConfirm();
    void finish(bool confirmed);
    void setBusy(bool busy);

    Options m_options;
    bool m_busy = false;
    bool m_viewGone = false;
    Completer<bool> m_result;
};

// Asks a yes/no question in the window that holds `context` (any item of it) and answers the user's choice: true
// when confirmed (after onConfirm succeeded, when given), false on cancel or any dismissal. Without a window to
// show it in, the question is reported and answered false.
QCoro::Task<bool> showConfirmationDialog(QObject *context, ConfirmationDialogState::Options options);

} // namespace tillora
