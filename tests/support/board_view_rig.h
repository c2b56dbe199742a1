#pragma once

// A board screen (the shop's rows as a table or as cards, with a search, a save or a print per row) as a person
// meets it: opened at a width in a window, its items found by name, clicked, and pictured; and the signed-in
// session such a screen reads through the app's shared client.
#include <QList>
#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace tillora {
class AppStateProvider;
}

namespace tillora::testing {

class BoardView {
public:
    // Loads the module view at `relativePath` (e.g. "features/promotions/screens/PromotionsScreen.qml") in a window
    // `width` wide and 800 high, shows it, and answers once the window is exposed and `ready` holds (5 s at most).
    // A view that does not load warns with its errors and answers false.
    bool open(const QString &relativePath, int width, const std::function<bool()> &ready);
    void close() { m_view.reset(); }

    QQuickView &window() const { return *m_view; }
    // The screen's state object, the root's "state" property.
    template <typename State> State *state() const { return m_view->rootObject()->property("state").value<State *>(); }

    // The item of that name, shown or not, popups included (findInWindow).
    QQuickItem *item(const QString &name) const;
    // The first shown item of that name: the visual tree walked in drawing order, hidden branches passed over (a
    // list's delegates being replaced linger for a moment, hidden).
    QQuickItem *shown(const QString &name) const;
    // Every shown item of that name, in drawing order (table cells and cards are not QObject children of the screen).
    QList<QQuickItem *> allShown(const QString &name) const;

    // A click in the middle of `target`, which must be there and visible (`name` says which in the failure).
    void clickItem(QQuickItem *target, const QString &name = {});
    void click(const QString &name) { clickItem(item(name), name); }
    // A picture of the window for looking at by eye (saveShot).
    void shoot(const QString &name);

private:
    std::unique_ptr<QQuickView> m_view;
};

// The app's shared client pointed at `baseUrl` and signed in as the demo owner, and a shared app state, while it
// lives: what a screen that makes its own states talks through.
class BoardSession {
public:
    explicit BoardSession(const QString &baseUrl);
    ~BoardSession();
    BoardSession(const BoardSession &) = delete;
    BoardSession &operator=(const BoardSession &) = delete;

private:
    std::unique_ptr<AppStateProvider> m_appState;
};

} // namespace tillora::testing
