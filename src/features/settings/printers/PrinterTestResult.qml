import QtQuick
import QtQuick.Controls
import Tillora

// The green mark after a connection test that succeeded.
Row {
    objectName: "printerConnectionOk"
    spacing: 6
    AppIcon {
        anchors.verticalCenter: parent.verticalCenter
        codePoint: 0xE226 // check-circle-2
        size: 16
        color: "#16A34A"
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("printers.connectionOk")
        textFormat: Text.PlainText
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: "#16A34A"
    }
}
