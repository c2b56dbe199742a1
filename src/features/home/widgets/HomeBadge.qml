import QtQuick
import Tillora

// A rounded square of the colour with the icon in white at half its size.
Rectangle {
    id: badge
    property int icon: 0
    property real size: 36
    width: size
    height: size
    radius: size * 0.3
    color: "#2563EB"
    AppIcon {
        anchors.centerIn: parent
        codePoint: badge.icon
        size: badge.size / 2
        color: "#FFFFFF"
    }
}
