import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The rose box across the card holding a failure's text (server texts are plain text).
Rectangle {
    property string message

    objectName: "authErrorBanner"
    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: "#FFF1F2"
    border.color: "#FECDD3"

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        AppIcon {
            Layout.alignment: Qt.AlignTop
            codePoint: 0xE077 // circle-alert
            size: 18
            color: "#E11D48"
        }
        Label {
            objectName: "authErrorText"
            Layout.fillWidth: true
            text: parent.parent.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "#BE123C"
        }
    }
}
