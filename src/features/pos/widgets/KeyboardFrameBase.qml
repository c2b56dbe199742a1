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

    Rectangle {
        objectName: "keyboardOutline"
        anchors.fill: parent
        visible: frame.selected
        radius: frame.radius
        color: "transparent"
        border.width: 2
        border.color: "#2563EB"
        opacity: frame.outlineOpacity
    }

    NumberAnimation {
        id: scroll
        property: "contentY"
        duration: 150
        easing.type: Easing.OutCubic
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
        scroll.target = flick
        scroll.to = Math.max(top, Math.min(bottom, wanted))
        scroll.restart()
    }

    // Only the not-selected -> selected edge scrolls, after the frame is laid out.
    onSelectedChanged: {
        if (selected)
            Qt.callLater(centreInView)
    }
}
