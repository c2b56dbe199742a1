import QtQuick
import Tillora

// The success mark: a light circle with a check, and a thin ring that grows from the circle's
// size to 1.3 times it while fading from 0.2 to 0, every 1.2 s. With reduced motion the pulse
// stops and the ring rests at the circle's size with opacity 0.2.
Item {
    id: badge

    property color color: "#16A34A"
    // Whether the badge is on screen (the pulse runs only then).
    property bool active: true
    // The pulse's position, 0 to 1.
    property real t: 0
    readonly property bool pulsing: pulse.running

    implicitWidth: 96
    implicitHeight: 96

    function refresh() {
        if (AppMotion.off || !active) {
            pulse.stop()
            t = 0
        } else if (!pulse.running) {
            pulse.start()
        }
    }

    Component.onCompleted: refresh()
    onActiveChanged: refresh()
    Connections {
        target: AppMotion
        function onOffChanged() { badge.refresh() }
    }

    NumberAnimation {
        id: pulse
        target: badge
        property: "t"
        from: 0
        to: 1
        duration: 1200
        loops: Animation.Infinite
    }

    Rectangle {
        objectName: "successRing"
        readonly property real size: circle.width * (1 + 0.3 * badge.t)
        anchors.centerIn: parent
        width: size
        height: size
        radius: size / 2
        color: "transparent"
        border.color: badge.color
        border.width: 2
        opacity: 0.2 * (1 - badge.t)
    }
    Rectangle {
        id: circle
        anchors.centerIn: parent
        width: 72
        height: 72
        radius: 36
        // A pale tint of the colour (Qt.lighter of a strong green is a glaring mint).
        color: Qt.tint("#FFFFFF", Qt.rgba(badge.color.r, badge.color.g, badge.color.b, 0.16))
        AppIcon {
            anchors.centerIn: parent
            codePoint: 0xE06C
            size: 36
            color: badge.color
        }
    }
}
