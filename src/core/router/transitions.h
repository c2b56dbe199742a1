#pragma once

#include "route.h"

#include <optional>

namespace tillora {

// The direction of the last navigation, for every page builder: process-wide, since the
// leaving page and the arriving one must agree on it.
class Journey {
public:
    // Records that the page of `location` (path and query) is built. A new location becomes
    // the current one and the move is worked out from the previous one, by paths only: back
    // when the previous page's parent is the new page, deeper when the new page's parent is
    // the previous one, lateral otherwise (and for the first page).
    static void arriveAt(const QString &location);
    static bool isArriving(const QString &location);
    static Move move();
    static std::optional<QString> current();
    // Forgets the journey (tests).
    static void reset();
};

inline constexpr int kFadePageMs = 300;
inline constexpr int kShellPageMs = 320;

// How a full-screen page fades in (arriving) or out; still under reduced motion.
PageMotion fadeMotion(bool arriving);
// How a page inside the shell arrives or leaves for a move; still under reduced motion.
PageMotion shellMotion(Move move, bool arriving);

// Page builder of full-screen pages (splash, sign-in pages).
PageBuilder fadePage(ScreenBuilder screen);
// Page builder of pages inside the app shell; a back arrival restores the scroll position.
PageBuilder shellPage(ScreenBuilder screen);

} // namespace tillora
