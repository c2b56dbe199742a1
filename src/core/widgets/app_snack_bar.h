#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;
class QQmlEngine;

namespace tillora {

// The one snack bar of the app: a message at the bottom of the window that stays until the user
// dismisses it or another message replaces it, with at most one action. It is for failures the
// user can do something about (a printer that did not answer: print through the dialog instead);
// brief notices are toasts (AppToast).
//
// Shown by SnackBarHost.qml, which the root view places once in the window's overlay. QML reaches
// it as the singleton "AppSnackBar"; C++ uses AppSnackBar::instance().
class AppSnackBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    // Raised by every show, so the view can replay its entrance for a replacing message.
    Q_PROPERTY(int sequence READ sequence NOTIFY changed)

public:
    static AppSnackBar &instance();
    static AppSnackBar *create(QQmlEngine *, QJSEngine *);

    // Replaces whatever is shown. An empty action label shows no action.
    void show(const QString &text, const QString &actionLabel, std::function<void()> action);
    Q_INVOKABLE void show(const QString &text) { show(text, {}, nullptr); }
    // A short notice without an action that goes by itself after kBriefMs, unless another
    // message replaced it meanwhile (the support desk's "sent" and "photo failed" notes).
    Q_INVOKABLE void showBrief(const QString &text);
    static constexpr int kBriefMs = 4000;
    // The close button: nothing when nothing is shown.
    Q_INVOKABLE void dismiss();
    // The action button: hides the bar, then runs the action once.
    Q_INVOKABLE void runAction();

    bool isShown() const { return m_shown; }
    const QString &text() const { return m_text; }
    const QString &actionLabel() const { return m_actionLabel; }
    int sequence() const { return m_sequence; }

signals:
    void changed();

private:
    AppSnackBar() = default;

    bool m_shown = false;
    QString m_text;
    QString m_actionLabel;
    std::function<void()> m_action;
    int m_sequence = 0;
};

} // namespace tillora
