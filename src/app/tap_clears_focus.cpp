#include "tap_clears_focus.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTouchEvent>

namespace tillora {

namespace {

// A press of the mouse Qt made up from a touch: the touch itself was already seen.
bool isFromTouch(const QPointerEvent &event)
{
    return event.isSinglePointEvent() && event.device() &&
           event.device()->type() == QInputDevice::DeviceType::TouchScreen;
}

bool isMouse(const QEvent &event)
{
    return event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonRelease ||
           event.type() == QEvent::MouseMove;
}

} // namespace

TapClearsFocus::TapClearsFocus(QQuickItem *parent) : QQuickItem(parent) {}

TapClearsFocus::~TapClearsFocus()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void TapClearsFocus::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange)
        watch(value.window);
    QQuickItem::itemChange(change, value);
}

void TapClearsFocus::watch(QQuickWindow *window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_press.reset();
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

bool TapClearsFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || !event->isPointerEvent())
        return false;
    const auto &pointer = static_cast<const QPointerEvent &>(*event);
    if (isMouse(*event) && isFromTouch(pointer))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin: pressed(pointer); break;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate: moved(pointer); break;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd: released(pointer); break;
    case QEvent::TouchCancel:
    case QEvent::MouseButtonDblClick: m_press.reset(); break;
    default: break;
    }
    // Never consumed: the page gets every event as if nothing were here.
    return false;
}

bool TapClearsFocus::isTapStart(const QPointerEvent &event) const
{
    if (event.pointCount() != 1)
        return false;
    if (event.type() == QEvent::MouseButtonPress)
        return static_cast<const QMouseEvent &>(event).button() == Qt::LeftButton;
    return true;
}

bool TapClearsFocus::covers(const QPointF &scenePosition) const
{
    return isVisible() && isEnabled() && contains(mapFromScene(scenePosition));
}

void TapClearsFocus::pressed(const QPointerEvent &event)
{
    m_press.reset();
    if (!isTapStart(event))
        return;
    const QEventPoint &point = event.points().constFirst();
    if (!covers(point.scenePosition()))
        return;
    m_press = Press{event.device(), point.id(), point.scenePosition(), m_window->activeFocusItem()};
}

void TapClearsFocus::moved(const QPointerEvent &event)
{
    if (!m_press || event.device() != m_press->device)
        return;
    if (event.pointCount() != 1) {
        m_press.reset();
        return;
    }
    const QEventPoint &point = event.points().constFirst();
    if (QLineF(point.scenePosition(), m_press->scenePosition).length() >
        QGuiApplication::styleHints()->startDragDistance())
        m_press.reset();
}

void TapClearsFocus::released(const QPointerEvent &event)
{
    if (!m_press || event.device() != m_press->device) {
        m_press.reset();
        return;
    }
    const Press press = *m_press;
    m_press.reset();
    if (event.type() == QEvent::MouseButtonRelease &&
        static_cast<const QMouseEvent &>(event).button() != Qt::LeftButton)
        return;
    const QEventPoint &point = event.points().constFirst();
    if (QLineF(point.scenePosition(), press.scenePosition).length() >
        QGuiApplication::styleHints()->startDragDistance())
        return;
    // Only the focus the tap began with: a press that gave the focus to another field (or a
    // view that moved it meanwhile) already decided where it is.
    QQuickItem *focused = m_window->activeFocusItem();
    if (!focused || focused != press.focused || focused == m_window->contentItem())
        return;
    if (focused->contains(focused->mapFromScene(point.scenePosition())))
        return;
    // The focus goes back to the field's scope (the page, or the dialog it is in), so keys of
    // that scope keep working.
    focused->setFocus(false, Qt::MouseFocusReason);
}

} // namespace tillora
