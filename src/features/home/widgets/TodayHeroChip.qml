import QtQuick
import Tillora

// A translucent figure chip of the takings card: icon square, upper-cased label over the value
// (rose when negative), a pulsing placeholder while loading.
Rectangle {
    id: chip
    property int icon: 0
    property string label
    property string value
    property bool negative: false
    property bool loading: false

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 56
    radius: 18
    color: "#1FFFFFFF"
    border.width: 1
    border.color: "#26FFFFFF"

    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Rectangle {
            width: 30
            height: 30
            radius: 10
            color: "#26FFFFFF"
            anchors.verticalCenter: parent.verticalCenter
            AppIcon { anchors.centerIn: parent; codePoint: chip.icon; size: 15; color: "#FFFFFF" }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                text: chip.label
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 0.8
                color: "#B3FFFFFF"
            }
            HomeSkeletonPulsing {
                visible: chip.loading
                boxWidth: 64
                boxHeight: 16
            }
            Text {
                objectName: "todayHeroChipValue"
                visible: !chip.loading
                text: chip.value
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.Bold
                color: chip.negative ? "#FDA4AF" : "#FFFFFF"
            }
        }
    }
}
