import QtQuick
import Tillora

// Holds one row or card of a list; while `active` (the keyboard row cursor is on it) a blue
// border is drawn over it, and each time it becomes active it scrolls to the middle of the
// list it sits in.
Item {
    id: frame

    property bool active: false
    property real radius: 0
    default property Item child

    property bool _wasActive: false

    implicitWidth: child ? child.implicitWidth : 0
    implicitHeight: child ? child.height : 0

    onChildChanged: {
        if (child)
            child.parent = frame
    }
    // Held in properties: children declared here would go to `child`.
    readonly property Binding _childWidth: Binding {
        when: frame.child !== null
        target: frame.child
        property: "width"
        value: frame.width
    }

    onActiveChanged: {
        if (active && !_wasActive)
            Qt.callLater(frame._scrollIntoView)
        _wasActive = active
    }
    Component.onCompleted: {
        if (active)
            Qt.callLater(frame._scrollIntoView)
        _wasActive = active
    }

    function _scrollIntoView() {
        let view = frame.parent
        while (view && !(view.contentY !== undefined && view.flicking !== undefined))
            view = view.parent
        if (!view || !frame.active)
            return
        const top = frame.mapToItem(view.contentItem, 0, 0).y
        _scroll.stop()
        _scroll.target = view
        _scroll.to = ListPresentation.centredContentY(top, frame.height, view.height, view.contentHeight,
                                                     view.originY)
        _scroll.start()
    }

    readonly property NumberAnimation _scroll: NumberAnimation {
        property: "contentY"
        duration: AppMotion.duration(ListPresentation.frameScrollMs)
        easing.type: Easing.OutCubic
    }

    readonly property Rectangle _border: Rectangle {
        parent: frame
        objectName: "activeRowBorder"
        anchors.fill: parent
        z: 1
        visible: frame.active
        color: "transparent"
        radius: frame.radius
        border.width: 2
        border.color: "#B32563EB" // accent blue at 70 %
    }
}
