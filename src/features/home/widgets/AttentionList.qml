import QtQuick
import QtQuick.Controls
import Tillora

// What needs the user now, one tap from where it is settled; placeholders until the first
// load, the all-clear once loaded with nothing to show.
HomeCard {
    id: list
    objectName: "attentionList"
    property var rows: []
    property bool loaded: false
    signal closeDay()

    HomeSectionHeader {
        width: parent.width
        title: qsTr("home.attention")
        icon: 0xE193
        tone: list.rows.length > 0 ? "#E11D48" : "#059669"
        countText: list.rows.length > 0 ? String(list.rows.length) : ""
    }
    HomeSkeletonRows {
        visible: list.rows.length === 0 && !list.loaded
        width: parent.width
        count: 2
        rowHeight: 64
    }
    Repeater {
        model: list.rows
        ItemDelegate {
            id: rowView
            required property var modelData
            readonly property var look: HomeTexts.attention(modelData)
            objectName: "attention_" + modelData.kind
            width: list.width - 2 * list.padding
            height: Math.max(64, rowLabel.implicitHeight + 24)
            onClicked: {
                if (modelData.kind === "closeDay")
                    list.closeDay()
                else
                    HomeTexts.open(look.target)
            }
            background: Rectangle {
                radius: 16
                color: rowView.look.fill
                border.width: 1
                border.color: rowView.look.border
            }
            contentItem: Item {
                HomeBadge {
                    id: rowBadge
                    anchors.verticalCenter: parent.verticalCenter
                    icon: rowView.look.icon
                    color: rowView.look.tone
                    size: 36
                }
                Text {
                    id: rowLabel
                    anchors.left: rowBadge.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: rowView.look.label
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: "#1E293B"
                }
                AppIcon {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE06F
                    size: 16
                    color: "#94A3B8"
                }
            }
        }
    }
    Rectangle {
        objectName: "attentionAllClear"
        visible: list.rows.length === 0 && list.loaded
        width: parent.width
        height: 72
        radius: 16
        color: "#ECFDF5"
        border.width: 1
        border.color: "#A7F3D0"
        HomeBadge { id: clearBadge; x: 14; anchors.verticalCenter: parent.verticalCenter; icon: 0xE226; color: "#059669"; size: 36 }
        Column {
            anchors.left: clearBadge.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text { text: qsTr("home.allClear"); textFormat: Text.PlainText; font.pixelSize: 14; font.weight: Font.Bold; color: "#065F46" }
            Text { width: parent.width; text: qsTr("home.allClearDesc"); textFormat: Text.PlainText; wrapMode: Text.Wrap; font.pixelSize: 12; color: "#047857" }
        }
    }
}
