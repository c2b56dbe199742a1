import QtQuick
import Tillora

// A square tinted with `color`, the icon in `color` at half the edge.
Rectangle {
    id: box
    objectName: "settingsIconBox"

    property int icon: 0
    property color iconColor: AppTheme.primary
    property real size: 36

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    radius: Math.round(size * 0.28)
    color: Qt.rgba(iconColor.r, iconColor.g, iconColor.b, 0.12)

    AppIcon {
        anchors.centerIn: parent
        codePoint: box.icon
        size: box.size / 2
        color: box.iconColor
    }
}
