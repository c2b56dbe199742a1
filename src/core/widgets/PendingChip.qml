import QtQuick
import Tillora

// Marks a record that waits for delivery: an amber pill with a small icon and "waiting"; with
// `failed`, a red one with "not sent" (the server refused it for good).
Rectangle {
    id: chip
    objectName: "pendingChip"

    property bool failed: false

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6
    radius: height / 2
    color: failed ? "#FEE2E2" : "#FEF3C7"
    border.width: 1
    border.color: failed ? "#FECACA" : "#FDE68A"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4

        AppIcon {
            codePoint: 0xE08D // cloud-off
            anchors.verticalCenter: parent.verticalCenter
            size: 11
            color: chip.failed ? "#B91C1C" : "#B45309"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.failed ? qsTr("sync.failed") : qsTr("sync.waiting")
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.bold: true
            color: chip.failed ? "#B91C1C" : "#B45309"
        }
    }
}
