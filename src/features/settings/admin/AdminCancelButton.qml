import QtQuick
import QtQuick.Controls
import Tillora

// The footer's cancel: 48 high, outlined, "common.cancel" upper-cased. Without an action it is inert and looks the
// same.
AbstractButton {
    id: button
    objectName: "adminCancelButton"

    property bool active: true
    signal triggered()

    implicitHeight: 48
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("common.cancel")
    onClicked: if (active) triggered()

    background: Rectangle {
        radius: 14
        color: button.active && button.down ? "#F1F5F9" : "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
    }
    contentItem: Text {
        text: qsTr("common.cancel").toUpperCase()
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font.pixelSize: 12
        font.weight: Font.Black
        font.letterSpacing: 0.5
        color: "#475569"
    }
}
