#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tillora {

struct AppMenu;

// The application menu the runner handed in, for the root view's menu bar. QML reaches it as
// the singleton "AppMenuBar"; without a menu it is not shown and the pages start at the top.
class AppMenuBar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool shown READ isShown NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QStringList items READ items NOTIFY changed)

public:
    static AppMenuBar &instance();
    static AppMenuBar *create(QQmlEngine *, QJSEngine *);

    // Not owned; it must outlive the views (the runner keeps it for the whole process).
    void setMenu(const AppMenu *menu);

    bool isShown() const;
    QString title() const;
    QStringList items() const;
    // Runs an item's action; an index outside the menu does nothing.
    Q_INVOKABLE void trigger(int index) const;
    // Shows a message over the pages with an OK button (the about text, the update answer).
    void showMessage(const QString &title, const QString &text);

signals:
    void changed();
    void messageRequested(const QString &title, const QString &text);

private:
    AppMenuBar() = default;
    const AppMenu *m_menu = nullptr;
};

} // namespace tillora
