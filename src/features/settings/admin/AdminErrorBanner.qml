import QtQuick
import Tillora

// A rose-tinted box with the message upper-cased in rose.
Rectangle {
    id: banner
    objectName: "adminErrorBanner"
    property string message

    implicitHeight: messageText.implicitHeight + 24
    radius: 12
    color: "#FFF1F2"
    border.width: 1
    border.color: "#FFE4E6"

    Text {
        id: messageText
        objectName: "adminErrorText"
        anchors.fill: parent
        anchors.margins: 12
        verticalAlignment: Text.AlignVCenter
        text: banner.message.toUpperCase()
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        font.weight: Font.Black
        font.letterSpacing: 0.5
        color: "#E11D48"
    }
}
