import QtQuick
import Tillora

// Fades what it wraps in while it slides up into place from 0.4 of its own height below,
// after `delay`. Under reduced motion it is shown in place at once. Removed before the delay
// ends, it simply never starts.
Item {
    id: fade
    objectName: "fadeInUp"

    // Milliseconds before the motion starts.
    property int delay: 0
    // 0 before the motion, 1 in place.
    property real progress: 0

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    opacity: progress
    transform: Translate {
        y: (1 - fade.progress) * 0.4 * fade.height
    }

    function _settle() {
        wait.stop()
        motion.stop()
        progress = 1
    }

    Component.onCompleted: {
        if (AppMotion.off)
            _settle()
        else
            wait.start()
    }

    Connections {
        target: AppMotion
        function onOffChanged() {
            if (AppMotion.off)
                fade._settle()
        }
    }

    Timer {
        id: wait
        interval: Math.max(0, fade.delay)
        onTriggered: motion.start()
    }
    NumberAnimation {
        id: motion
        target: fade
        property: "progress"
        to: 1
        duration: 500
        // Ease-out: cubic-bezier(0, 0, 0.58, 1).
        easing.type: Easing.BezierSpline
        easing.bezierCurve: [0.0, 0.0, 0.58, 1.0, 1.0, 1.0]
    }
}
