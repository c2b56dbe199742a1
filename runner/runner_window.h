#pragma once

#include "platform/app_menu.h"
#include "window_geometry.h"

#include <functional>

namespace tillora {

class Updater;

// The application menu: "About Tillora", "Check for Updates…" (second, as users expect it), "Quit".
AppMenu makeRunnerMenu(Updater &updater, std::function<void(const QString &title, const QString &text)> showMessage,
                       std::function<void()> quit);

} // namespace tillora
