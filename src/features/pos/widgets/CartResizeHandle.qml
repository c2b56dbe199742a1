import QtQuick
import QtQuick.Controls
import Tillora

// The thin strip between the products and a resizable cart column: dragged with the mouse or
// worked with the arrow keys, Home and End. The screen answers resizeRequested by laying the
// cart out at that width and commitRequested by keeping (and saving) it.
Item {
    id: handle
    objectName: "cartResizeHandle"

    property double cartWidth: 0
    property double minimumWidth: 0
    property double maximumWidth: 0
    property string label: ""
    readonly property alias dragging: handleState.dragging
    readonly property bool hovered: hover.hovered
    readonly property bool highlighted: hovered || activeFocus || dragging
    // The accessible slider's value and range.
    readonly property int value: Math.round(cartWidth)
    readonly property int minimumValue: Math.round(minimumWidth)
    readonly property int maximumValue: Math.round(maximumWidth)

    signal resizeRequested(double width)
    signal commitRequested(double width)

    width: 8
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: label

    CartResizeHandleState {
        id: handleState
        width: handle.cartWidth
        minimum: handle.minimumWidth
        maximum: handle.maximumWidth
        rightToLeft: handle.LayoutMirroring.enabled || Qt.application.layoutDirection === Qt.RightToLeft
        onResizeRequested: w => handle.resizeRequested(w)
        onCommitRequested: w => handle.commitRequested(w)
    }

    Rectangle {
        anchors.fill: parent
        color: handle.activeFocus ? Qt.rgba(0.15, 0.39, 0.92, 0.15)
             : (handle.hovered || handle.dragging) ? Qt.rgba(0.15, 0.39, 0.92, 0.10)
             : "transparent"
        Behavior on color { ColorAnimation { duration: AppMotion.duration(150) } }
    }

    // The grip: three dots, shown while the handle is in use.
    Column {
        anchors.centerIn: parent
        spacing: 3
        opacity: handle.highlighted ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: AppMotion.duration(150) } }
        Repeater {
            model: 3
            Rectangle { width: 3; height: 3; radius: 1.5; color: "#2563EB" }
        }
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.SplitHCursor
    }

    MouseArea {
        id: mouse
        // Scene positions: the handle itself moves while the cart widens.
        property real pressX: 0
        property real lastX: 0
        anchors.fill: parent
        anchors.leftMargin: -2
        anchors.rightMargin: -2
        cursorShape: Qt.SplitHCursor
        preventStealing: true
        onPressed: mouseEvent => {
            handle.forceActiveFocus()
            pressX = mapToItem(null, mouseEvent.x, 0).x
            lastX = pressX
        }
        onPositionChanged: mouseEvent => {
            const x = mapToItem(null, mouseEvent.x, 0).x
            if (!handleState.dragging) {
                // A press without a real movement is not a drag and changes nothing.
                if (Math.abs(x - pressX) < Qt.styleHints.startDragDistance)
                    return
                handleState.beginDrag()
            }
            handleState.updateDrag(x - lastX)
            lastX = x
        }
        onReleased: handleState.endDrag()
        onCanceled: handleState.endDrag()
    }

    Keys.onPressed: event => { event.accepted = handleState.handleKey(event.key) }
}
