import QtQuick
import QtQuick.Controls
import Tillora

// A store card's edit button: a square with the edit icon, announced as "common.edit".
AbstractButton {
    id: button
    implicitWidth: 36
    implicitHeight: 36
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("common.edit")

    background: Rectangle {
        radius: 10
        color: button.down ? "#E2E8F0" : (button.hovered ? "#F1F5F9" : "#F8FAFC")
        border.width: 1
        border.color: "#E2E8F0"
    }
    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            codePoint: 0xE1F9 // pencil
            size: 16
            color: button.hovered ? "#2563EB" : "#64748B"
        }
    }
}
