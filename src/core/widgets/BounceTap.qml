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

    // The two motions are built on the first press: screens hold many pressable cards and
    // most are never pressed.
    property NumberAnimation _shrink: null
    property NumberAnimation _springBack: null

    function _ensureMotions() {
        if (!_shrink) {
            _shrink = shrinkMotion.createObject(bounce)
            _springBack = springBackMotion.createObject(bounce)
        }
    }

    function _press() {
        if (AppMotion.off)
            return
        _ensureMotions()
        _springBack.stop()
        _shrink.springAfter = false
        _shrink.restart()
    }

    function _release() {
        if (AppMotion.off) {
            if (_shrink) {
                _springBack.stop()
                _shrink.stop()
            }
            progress = 0
            return
        }
        _ensureMotions()
        // The shrink runs to its end first; the spring back follows when it stops.
        if (_shrink.running)
            _shrink.springAfter = true
        else
            _springBack.restart()
    }

    Component {
        id: shrinkMotion
        NumberAnimation {
            property bool springAfter: false
            target: bounce
            property: "progress"
            to: 1
            duration: 90
            easing.type: Easing.OutCubic
            onStopped: {
                if (springAfter) {
                    springAfter = false
                    bounce._springBack.restart()
                }
            }
        }
    }
    Component {
        id: springBackMotion
        NumberAnimation {
            target: bounce
            property: "progress"
            to: 0
            duration: 320
            easing.type: Easing.OutElastic
            easing.period: 0.4
        }
    }

    TapHandler {
        id: tap
        enabled: bounce.enabled
        gesturePolicy: TapHandler.WithinBounds
        // A long press is still a tap.
        longPressThreshold: 3600
        onPressedChanged: {
            if (pressed)
                bounce._press()
            else
                bounce._release()
        }
        onTapped: bounce.tapped()
    }
}
