/*
 * Pairs each application menu entry with a callback into the message display, the updater or the
 * quit action.
 */
#include "runner_window.h"

#include "core/services/build_info.h"
#include "updater.h"

namespace tillora {

AppMenu makeRunnerMenu(Updater &updater, std::function<void(const QString &title, const QString &text)> showMessage,
                       std::function<void()> quit)
{
    AppMenu menu;
    menu.title = QStringLiteral("Tillora");
    // The updater is captured by reference and must outlive the menu's actions; showMessage is
    // copied and may be empty.
    menu.items = {
        {QStringLiteral("About Tillora"),
         [showMessage] {
             if (showMessage)
                 showMessage(QStringLiteral("About Tillora"), QStringLiteral("Tillora ") + appVersion());
         }},
        {QStringLiteral("Check for Updates\u2026"), [&updater] { updater.checkForUpdates(); }},
        {QStringLiteral("Quit"), std::move(quit)},
    };
    return menu;
}

} // namespace tillora
