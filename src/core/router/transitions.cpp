/*
 * Works out which way a navigation went and turns that into page motions. A page builder first
 * reports its route's location to the journey, which compares it with the one before, then reads
 * the move back and derives the enter motion from it. The journey is a single state shared by the
 * whole process, so the move describes the latest recorded change of location, whichever page
 * asks.
 */
#include "transitions.h"

#include "back_targets.h"
#include "core/theme/app_motion.h"

namespace tillora {

namespace {

struct JourneyState {
    std::optional<QString> current;
    Move move = Move::lateral;
};

JourneyState &journey()
{
    static JourneyState state;
    return state;
}

// No location gives no path, and an empty optional equals no path, so a page without a back target
// can match neither test in arriveAt.
std::optional<QString> pathOf(const std::optional<QString> &location)
{
    if (!location)
        return std::nullopt;
    return Location::parse(*location).path;
}

const QList<double> kEaseOut{0.0, 0.0, 0.58, 1.0};
const QList<double> kEaseOutCubic{0.215, 0.61, 0.355, 1.0};

} // namespace

void Journey::arriveAt(const QString &location)
{
    JourneyState &state = journey();
    const QString arriving = normalizeLocation(location);
    // A rebuild of the current page must keep the move: going on would compare the location with
    // itself and lose the direction.
    if (state.current == arriving)
        return;
    const std::optional<QString> previous = state.current;
    state.current = arriving;
    if (!previous) {
        state.move = Move::lateral;
        return;
    }
    const QString arrivingPath = Location::parse(arriving).path;
    const QString previousPath = Location::parse(*previous).path;
    // If "/a/b" has the back target "/a", going from "/a/b" to "/a" is back and the reverse is
    // deeper. Back is tested first, so it wins when two pages name each other.
    if (pathOf(backTargetFor(*previous)) == arrivingPath)
        state.move = Move::back;
    else if (pathOf(backTargetFor(arriving)) == previousPath)
        state.move = Move::deeper;
    else
        state.move = Move::lateral;
}

bool Journey::isArriving(const QString &location)
{
    return journey().current == normalizeLocation(location);
}

Move Journey::move()
{
    return journey().move;
}

std::optional<QString> Journey::current()
{
    return journey().current;
}

void Journey::reset()
{
    journey() = JourneyState{};
}

PageMotion fadeMotion(bool arriving)
{
    PageMotion motion;
    if (AppMotion::isOff())
        return motion;
    motion.durationMs = kFadePageMs;
    motion.opacityMs = kFadePageMs;
    motion.fromOpacity = arriving ? 0.0 : 1.0;
    motion.toOpacity = arriving ? 1.0 : 0.0;
    return motion;
}

PageMotion shellMotion(Move move, bool arriving)
{
    PageMotion motion;
    if (AppMotion::isOff())
        return motion;
    motion.durationMs = kShellPageMs;
    if (move == Move::lateral) {
        // The new page fades in over the old one, which stays as it is until then.
        if (arriving) {
            motion.fromOpacity = 0.0;
            motion.opacityMs = kShellPageMs;
            motion.opacityCurve = kEaseOut;
        }
        return motion;
    }
    // Going deeper the new page grows out of a smaller one and the old one shrinks a little
    // less; going back it is the other way round.
    const bool deeper = move == Move::deeper;
    // Deeper: the new page starts at 0.94, the old one ends at 0.96. Back: the new one starts at
    // 0.96, the old one ends at 0.94.
    const double factor = deeper == arriving ? 0.94 : 0.96;
    motion.scaleCurve = kEaseOutCubic;
    if (arriving) {
        motion.fromScale = factor;
        motion.fromOpacity = 0.0;
        // 320 * 7 / 10 is 224 ms; multiplying first matters, as 7 / 10 alone is 0 in integers.
        motion.opacityMs = kShellPageMs * 7 / 10;
        motion.opacityCurve = kEaseOut;
    } else {
        motion.toScale = factor;
    }
    return motion;
}

namespace {

// The page of the route's location as the journey arrives at it; its kind's motion is the
// caller's.
PageSpec arrivingPage(PageKind kind, const ScreenBuilder &screen, const RouteState &state)
{
    // Recorded before anything else, since the screen builder and the move read below would
    // otherwise still see the previous navigation.
    Journey::arriveAt(state.location.full);
    PageSpec page;
    page.kind = kind;
    page.screen = screen(state);
    page.location = state.location.full;
    page.move = Journey::move();
    page.arriving = Journey::isArriving(page.location);
    return page;
}

} // namespace

PageBuilder fadePage(ScreenBuilder screen)
{
    return [screen = std::move(screen)](const RouteState &state) {
        PageSpec page = arrivingPage(PageKind::fade, screen, state);
        page.enter = fadeMotion(true);
        return page;
    };
}

PageBuilder shellPage(ScreenBuilder screen)
{
    return [screen = std::move(screen)](const RouteState &state) {
        PageSpec page = arrivingPage(PageKind::shell, screen, state);
        page.restoreScroll = page.move == Move::back && page.arriving;
        page.enter = shellMotion(page.move, page.arriving);
        return page;
    };
}

} // namespace tillora
