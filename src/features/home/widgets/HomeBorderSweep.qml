import QtQuick
import Tillora

// A short bright arc of the colour that chases round its child's rounded outline, one lap
// every 3.2 s while shown. Under reduced motion it is the child alone.
Item {
    id: sweep
    objectName: "homeBorderSweep"
    default property alias content: holder.data
    property color color: "#2563EB"
    // false: the child alone (a tile without the light).
    property bool active: true
    readonly property bool animating: lapAnim.running

    Item {
        id: holder
        anchors.fill: parent
    }
    HomeBorderSweepPainter {
        id: painter
        objectName: "homeBorderSweepPainter"
        anchors.fill: parent
        visible: sweep.active && !AppMotion.off
        color: sweep.color
        layer.enabled: visible
        NumberAnimation on lap {
            id: lapAnim
            from: 0
            to: 1
            duration: 3200
            loops: Animation.Infinite
            running: sweep.active && !AppMotion.off && sweep.visible
        }
    }
}
