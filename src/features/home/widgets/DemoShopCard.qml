import QtQuick
import QtQuick.Controls
import Tillora

// An invitation to look around the demo shop, for owners of a shop without sales; closed once,
// it stays away. Takes no space while hidden.
Item {
    id: demo
    objectName: "demoShopCard"
    property real gap: 20
    readonly property alias cardState: card

    visible: card.shown
    implicitHeight: card.shown ? box.implicitHeight + gap : 0

    DemoShopCardState { id: card }

    Rectangle {
        id: box
        width: parent.width
        implicitHeight: content.implicitHeight + 40
        radius: 24
        color: "#F5F3FF"
        border.width: 1
        border.color: "#DDD6FE"

        Column {
            id: content
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 8
            Item {
                width: parent.width
                height: 28
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("home.demoEyebrow").toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Black
                    font.letterSpacing: 1
                    color: "#7C3AED"
                }
                ToolButton {
                    objectName: "demoShopClose"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("common.close")
                    contentItem: AppIcon { codePoint: 0xE1B2; size: 16; color: "#6D28D9" }
                    onClicked: card.dismiss()
                }
            }
            Text {
                width: parent.width
                text: qsTr("home.demoTitle")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 18
                font.weight: Font.Bold
                color: "#1E1B4B"
            }
            Text {
                width: parent.width
                text: qsTr("home.demoDesc")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                color: "#4C1D95"
            }
            Item { width: 1; height: 4 }
            AbstractButton {
                id: openButton
                objectName: "demoShopOpen"
                implicitHeight: 40
                implicitWidth: openRow.implicitWidth + 28
                onClicked: card.open()
                background: Rectangle { radius: 14; color: openButton.pressed ? "#5B21B6" : "#7C3AED" }
                contentItem: Item {
                    Row {
                        id: openRow
                        anchors.centerIn: parent
                        spacing: 8
                        Text { text: qsTr("home.demoOpen"); textFormat: Text.PlainText; font.pixelSize: 14; font.weight: Font.Bold; color: "#FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
                        AppIcon { codePoint: 0xE0B9; size: 15; color: "#FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
                    }
                }
            }
        }
    }
}
