#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace tillora {

// The window's application menu as the runner makes it: a title and its items in order, each
// with what it does. The app only draws it; an empty menu draws no menu bar.
struct AppMenu {
    struct Item {
        QString title;
        std::function<void()> trigger;
    };
    QString title;
    QList<Item> items;
};

} // namespace tillora
