import QtQuick
import QtQuick.Controls
import Tillora

// A section's title row: badge, the title with its count cut together on one line, and an
// action pill only when both its label and its action are given.
Item {
    id: header
    objectName: "homeSectionHeader"
    property string title
    property int icon: 0
    property color tone: "#2563EB"
    property string actionLabel
    property var action: null
    property string countText
    readonly property bool hasAction: actionLabel.length > 0 && typeof action === "function"

    implicitHeight: 36
    implicitWidth: 200

    HomeBadge {
        id: badge
        // Anchored, not placed by x, so that a mirrored layout takes it to the other side;
        // otherwise the title between it and the end had no width there.
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        icon: header.icon
        color: header.tone
        size: 32
    }
    Text {
        id: titleText
        objectName: "homeSectionTitle"
        anchors.left: badge.right
        anchors.leftMargin: 10
        anchors.right: pill.visible ? pill.left : parent.right
        anchors.rightMargin: pill.visible ? 8 : 0
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.StyledText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 16
        font.weight: Font.Bold
        color: "#0F172A"
        // Title and count in one line, so that one ellipsis cuts both.
        text: {
            const esc = s => s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
            let t = esc(header.title)
            if (header.countText.length > 0)
                t += "&nbsp;&nbsp;<font size=\"2\" color=\"#94A3B8\">" + esc(header.countText) + "</font>"
            return t
        }
    }
    AbstractButton {
        id: pill
        objectName: "homeSectionAction"
        visible: header.hasAction
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 28
        width: pillRow.implicitWidth + 20
        onClicked: header.action()
        background: Rectangle { radius: 14; color: pill.pressed ? "#E2E8F0" : "#F1F5F9" }
        contentItem: Item {
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 4
                Text {
                    text: header.actionLabel
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "#334155"
                    anchors.verticalCenter: parent.verticalCenter
                }
                AppIcon {
                    codePoint: 0xE06F // chevron right
                    size: 14
                    color: "#64748B"
                    transform: Scale {
                        origin.x: 7
                        xScale: Qt.application.layoutDirection === Qt.RightToLeft ? -1 : 1
                    }
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
    }
}
