import QtQuick
import Tillora

// A rounded square on a light tint of the colour, the icon in the colour.
Rectangle {
    id: box
    property int icon: 0
    property color tone: "#2563EB"
    property real size: 40
    width: size
    height: size
    radius: size * 0.3
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)
    AppIcon {
        anchors.centerIn: parent
        codePoint: box.icon
        size: box.size * 0.5
        color: box.tone
    }
}
