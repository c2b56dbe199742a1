import QtQuick
import Tillora

// The header tile of the customer dialogs: a rounded light-blue tile with a blue icon.
Rectangle {
    property int icon: 0
    implicitWidth: 40
    implicitHeight: 40
    radius: 12
    color: "#EFF6FF"
    AppIcon {
        anchors.centerIn: parent
        codePoint: parent.icon
        size: 20
        color: "#2563EB"
    }
}
