#pragma once

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QPointerEvent;
class QQuickWindow;

namespace tillora {

// A wrapper whose every tap also ends editing: a tap (press and release without a drag) that
// lands on this item outside the item holding the keyboard focus takes the focus from it, so a
// tap on empty space of a page leaves the text field and closes the on-screen keyboard. The
// tap itself goes on to the page (and to dialogs shown over it) untouched; a tap on the
// focused item, a drag or a scroll changes nothing.
//
// It watches the presses of its window before Qt Quick hands them out, so it sees the taps
// that buttons, lists and fields take as well as those on empty space.
class TapClearsFocus : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit TapClearsFocus(QQuickItem *parent = nullptr);
    ~TapClearsFocus() override;

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Press {
        const QInputDevice *device = nullptr;
        int pointId = 0;
        QPointF scenePosition;
        QPointer<QQuickItem> focused;
    };

    void watch(QQuickWindow *window);
    void pressed(const QPointerEvent &event);
    void moved(const QPointerEvent &event);
    void released(const QPointerEvent &event);
    bool isTapStart(const QPointerEvent &event) const;
    bool covers(const QPointF &scenePosition) const;

    QPointer<QQuickWindow> m_window;
    std::optional<Press> m_press;
};

} // namespace tillora
