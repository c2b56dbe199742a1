import QtQuick
import Tillora

// Marks a record that waits for delivery: an amber pill with a small icon and "waiting".
Rectangle {
    id: chip
    objectName: "pendingChip"

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: "#FEF3C7"
    border.width: 1
    border.color: "#FDE68A"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        AppIcon {
            codePoint: 0xE08D // cloud-off
            anchors.verticalCenter: parent.verticalCenter
            size: 11
            color: "#B45309"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("sync.waiting")
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.bold: true
            color: "#B45309"
        }
    }
}
