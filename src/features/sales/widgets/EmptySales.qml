import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// What the sales history shows when a load found no sale: a faint icon, the title and the hint,
// and the button that clears every filter and the search.
Rectangle {
    id: empty
    objectName: "salesEmpty"

    signal clear()

    implicitHeight: column.implicitHeight + 64
    radius: 24
    color: "#B3FFFFFF"
    border.width: 1
    border.color: "#E2E8F0"

    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 360)
        spacing: 10
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 64
            radius: 32
            color: "#F1F5F9"
            AppIcon { anchors.centerIn: parent; codePoint: 0xE15B; size: 28; color: "#CBD5E1" } // shopping bag
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("sales.noSales").toUpperCase()
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 15
            font.weight: Font.Black
            font.letterSpacing: 0.5
            color: "#0F172A"
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 320
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("sales.noSalesDesc")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: "#64748B"
        }
        AbstractButton {
            id: clearButton
            objectName: "salesEmptyClear"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: label.implicitWidth + 24
            implicitHeight: 36
            focusPolicy: Qt.NoFocus
            onClicked: empty.clear()
            background: Rectangle { radius: 10; color: clearButton.down ? "#EFF6FF" : "transparent" }
            contentItem: Text {
                id: label
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: qsTr("sales.clearArchives").toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Black
                font.letterSpacing: 0.5
                color: "#2563EB"
            }
        }
    }
}
