import QtQuick
import Tillora

// A soft circle of the colour fading to transparent at its rim; it takes no pointer events.
Item {
    id: glow
    property color tint: "white"
    property real diameter: 200
    width: diameter
    height: diameter
    enabled: false
    Repeater {
        model: 6
        Rectangle {
            required property int index
            anchors.centerIn: parent
            width: glow.diameter * (1 - index / 6)
            height: width
            radius: width / 2
            color: Qt.rgba(glow.tint.r, glow.tint.g, glow.tint.b, glow.tint.a / 6)
        }
    }
}
