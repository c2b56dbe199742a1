import QtQuick
import Tillora

// The empty state's icon: faded, in a faint circle.
Rectangle {
    property int codePoint: 0

    implicitWidth: 72
    implicitHeight: 72
    radius: 36
    color: "#F1F5F9"

    AppIcon {
        anchors.centerIn: parent
        codePoint: parent.codePoint
        size: 32
        color: "#94A3B8"
        opacity: 0.8
    }
}
