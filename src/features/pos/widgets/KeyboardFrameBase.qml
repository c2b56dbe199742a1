import QtQuick
import Tillora

// What the two keyboard frames share: the child, a 2-pixel accent outline while selected, and,
// only when the frame turns selected, a 150 ms scroll of the enclosing list that centres it.
Item {
    id: frame

    property real radius: 12
    property bool selected: false
    property real outlineOpacity: 1
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }

    // Hidden, the outline draws nothing at all (no border, no rounded corners to render):
    // a hidden item is still given its scene node, and lists hold many frames.
    Rectangle {
        objectName: "keyboardOutline"
        anchors.fill: parent
        visible: frame.selected
        radius: visible ? frame.radius : 0
        color: "transparent"
        border.width: visible ? 2 : 0
        border.color: "#2563EB"
        opacity: frame.outlineOpacity
    }

    // The scroll is built the first time it runs: most frames are never selected.
    property NumberAnimation _scroll: null
    Component {
        id: scrollAnimation
        NumberAnimation {
            property: "contentY"
            duration: 150
            easing.type: Easing.OutCubic
        }
    }

    function enclosingFlickable() {
        for (let at = frame.parent; at; at = at.parent) {
            if (at.contentY !== undefined && at.contentHeight !== undefined && at.flicking !== undefined)
                return at
        }
        return null
    }

    function centreInView() {
        const flick = enclosingFlickable()
        if (!flick || !frame.visible)
            return
        const inContent = frame.mapToItem(flick.contentItem, 0, 0)
        const wanted = inContent.y + frame.height / 2 - flick.height / 2
        const top = flick.originY
        const bottom = Math.max(top, flick.originY + flick.contentHeight - flick.height)
        if (!_scroll)
            _scroll = scrollAnimation.createObject(frame)
        _scroll.target = flick
        _scroll.to = Math.max(top, Math.min(bottom, wanted))
        _scroll.restart()
    }

    // Only the not-selected -> selected edge scrolls, after the frame is laid out.
    onSelectedChanged: {
        if (selected)
            Qt.callLater(centreInView)
    }
}
