/*
 * Hands the runner's menu to QML through one process-wide object that keeps a bare pointer to it.
 * setMenu swaps the pointer and emits changed, at which bound properties read the title and the
 * items again; trigger runs the chosen item's action.
 */
#include "app_menu_bar.h"

#include "platform/app_menu.h"
#include "platform/error_reporter.h"

#include <QJSEngine>

namespace tillora {

AppMenuBar &AppMenuBar::instance()
{
    static AppMenuBar menuBar;
    return menuBar;
}

AppMenuBar *AppMenuBar::create(QQmlEngine *, QJSEngine *)
{
    // The object is a function-local static, so the QML engine must not delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void AppMenuBar::setMenu(const AppMenu *menu)
{
    m_menu = menu;
    emit changed();
}

bool AppMenuBar::isShown() const
{
    return m_menu && !m_menu->items.isEmpty();
}

QString AppMenuBar::title() const
{
    return m_menu ? m_menu->title : QString();
}

QStringList AppMenuBar::items() const
{
    QStringList titles;
    if (m_menu) {
        for (const auto &item : m_menu->items)
            titles.append(item.title);
    }
    return titles;
}

void AppMenuBar::showMessage(const QString &title, const QString &text)
{
    emit messageRequested(title, text);
}

void AppMenuBar::trigger(int index) const
{
    // A missing menu and an item without an action are passed over too.
    if (!m_menu || index < 0 || index >= m_menu->items.size() || !m_menu->items[index].trigger)
        return;
    try {
        m_menu->items[index].trigger();
    } catch (const std::exception &error) {
        ErrorReporter::report(error, QStringLiteral("AppMenuBar"));
    }
}

} // namespace tillora
