import QtQuick
import Tillora

// One of the greeting's pills: white, fully rounded, lightly bordered; the icon in its colour
// and the text in slate.
Rectangle {
    id: pill
    property int icon: 0
    property color iconColor: "#2563EB"
    property string text
    implicitHeight: 28
    implicitWidth: row.implicitWidth + 20
    width: Math.min(implicitWidth, parent ? parent.width : implicitWidth)
    height: implicitHeight
    radius: height / 2
    color: "#FFFFFF"
    border.width: 1
    border.color: "#E2E8F0"
    Row {
        id: row
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        AppIcon { codePoint: pill.icon; size: 14; color: pill.iconColor; anchors.verticalCenter: parent.verticalCenter }
        Text {
            objectName: "greetingPillText"
            width: Math.min(implicitWidth, pill.width - 20 - 20)
            text: pill.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "#475569"
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
