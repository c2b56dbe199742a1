import QtQuick
import QtQuick.Controls
import Tillora

// A report card's "nothing here" area: a large faded icon over the upper-cased no-data text.
Item {
    id: area
    property int icon: 0
    implicitWidth: 200
    implicitHeight: 208

    Column {
        anchors.centerIn: parent
        spacing: 12
        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            codePoint: area.icon
            size: 40
            color: "#CBD5E1"
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("common.noData").toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Black
            font.letterSpacing: 1.5
            color: "#94A3B8"
        }
    }
}
