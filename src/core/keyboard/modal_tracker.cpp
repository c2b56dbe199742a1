/*
 * Keeps one process-wide count of open popups, fed by route events and by tokens. Push, pop,
 * remove and replace all come down to adding or subtracting one for a popup and nothing for a
 * page, and each real change of the count emits openCountChanged.
 */
#include "modal_tracker.h"

#include <QJSEngine>

namespace tillora {

ModalTracker &ModalTracker::instance()
{
    static ModalTracker tracker;
    return tracker;
}

ModalTracker *ModalTracker::create(QQmlEngine *, QJSEngine *)
{
    // Every engine sees the one process-wide counter, and none of them may delete it.
    QJSEngine::setObjectOwnership(&instance(), QJSEngine::CppOwnership);
    return &instance();
}

void ModalTracker::didPush(RouteKind route)
{
    if (route == RouteKind::Popup)
        add();
}

void ModalTracker::didPop(RouteKind route)
{
    if (route == RouteKind::Popup)
        subtract();
}

void ModalTracker::didRemove(RouteKind route)
{
    didPop(route);
}

void ModalTracker::didReplace(RouteKind newRoute, RouteKind oldRoute)
{
    // The old route goes first, so a popup replacing a popup takes the count 1, 0, 1 and signals
    // twice.
    didPop(oldRoute);
    didPush(newRoute);
}

void ModalTracker::add()
{
    ++m_openCount;
    emit openCountChanged();
}

void ModalTracker::subtract()
{
    // A pop with no push before it is dropped without a signal.
    if (m_openCount == 0)
        return;
    --m_openCount;
    emit openCountChanged();
}

ModalTrackerToken::ModalTrackerToken(QObject *parent) : QObject(parent) {}

ModalTrackerToken::~ModalTrackerToken()
{
    if (m_active)
        ModalTracker::instance().didPop(ModalTracker::RouteKind::Popup);
}

void ModalTrackerToken::setActive(bool active)
{
    // Setting the same value again must not count the popup twice.
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        ModalTracker::instance().didPush(ModalTracker::RouteKind::Popup);
    else
        ModalTracker::instance().didPop(ModalTracker::RouteKind::Popup);
    emit activeChanged();
}

} // namespace tillora
