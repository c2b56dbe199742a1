import QtQuick
import QtQuick.Controls
import Tillora

// The round close button of the customer dialogs.
AbstractButton {
    id: close
    implicitWidth: 32
    implicitHeight: 32
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("common.close")
    background: Rectangle {
        radius: 16
        color: close.down ? "#E2E8F0" : (close.hovered ? "#F1F5F9" : "transparent")
    }
    contentItem: Item {
        AppIcon {
            anchors.centerIn: parent
            codePoint: 0xE1B2 // x
            size: 16
            color: "#64748B"
        }
    }
}
