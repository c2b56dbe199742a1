import QtQuick
import Tillora

// Makes what it wraps pressable with a quick shrink on press and an elastic spring back on
// release. The shrink always runs to its end before the spring back starts, so a quick tap
// still shows the whole motion. Disabled (enabled: false), it neither moves nor reacts; under
// reduced motion it reacts without moving. The whole box is the target, transparent parts too.
Item {
    id: bounce
    objectName: "bounceTap"

    // The size while pressed: 0.95 for cards and the back button, 0.97 for retry buttons.
    property real pressedScale: 0.95
    // 0 at rest, 1 fully shrunk.
    property real progress: 0
    readonly property bool pressed: tap.pressed

    signal tapped()

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    scale: 1 - (1 - pressedScale) * progress

    function _release() {
        if (AppMotion.off) {
            springBack.stop()
            shrink.stop()
            progress = 0
            return
        }
        // The shrink runs to its end first; the spring back follows when it stops.
        if (shrink.running)
            shrink.springAfter = true
        else
            springBack.restart()
    }

    NumberAnimation {
        id: shrink
        property bool springAfter: false
        target: bounce
        property: "progress"
        to: 1
        duration: 90
        easing.type: Easing.OutCubic
        onStopped: {
            if (springAfter) {
                springAfter = false
                springBack.restart()
            }
        }
    }
    NumberAnimation {
        id: springBack
        target: bounce
        property: "progress"
        to: 0
        duration: 320
        easing.type: Easing.OutElastic
        easing.period: 0.4
    }

    TapHandler {
        id: tap
        enabled: bounce.enabled
        gesturePolicy: TapHandler.WithinBounds
        // A long press is still a tap.
        longPressThreshold: 3600
        onPressedChanged: {
            if (pressed) {
                if (AppMotion.off)
                    return
                springBack.stop()
                shrink.springAfter = false
                shrink.restart()
            } else {
                bounce._release()
            }
        }
        onTapped: bounce.tapped()
    }
}
