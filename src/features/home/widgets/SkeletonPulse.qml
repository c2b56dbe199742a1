import QtQuick
import Tillora

// Fades its child between full and half opacity and back, one second each way, while shown;
// steady at full opacity under reduced motion (and again as soon as it is switched on).
Item {
    id: pulse
    objectName: "skeletonPulse"
    default property alias content: holder.data
    // 0 .. 1 of the half-cycle; opacity = 1 − 0.5 × eased(phase).
    property real phase: 0
    readonly property bool running: anim.running

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
        opacity: 1.0 - 0.5 * pulse.phase
    }
    SequentialAnimation {
        id: anim
        running: !AppMotion.off && pulse.visible
        loops: Animation.Infinite
        NumberAnimation { target: pulse; property: "phase"; from: 0; to: 1; duration: 1000; easing.type: Easing.InOutQuad }
        NumberAnimation { target: pulse; property: "phase"; from: 1; to: 0; duration: 1000; easing.type: Easing.InOutQuad }
        onRunningChanged: if (!running) pulse.phase = 0
    }
}
