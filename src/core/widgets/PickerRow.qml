import QtQuick
import QtQuick.Controls
import Tillora

// One row of a picker sheet: a round badge, the text (and an optional small line), and on the
// selected row a filled tick at the end. Every tap reports, also on the selected row.
ItemDelegate {
    id: row

    property bool selected: false
    property string subtitle
    // The badge holds either a text (a flag) or an icon.
    property string badgeText
    property int badgeIcon: 0

    width: ListView.view ? ListView.view.width : implicitWidth
    height: 64
    leftPadding: 20
    rightPadding: 20
    Accessible.role: Accessible.Button
    Accessible.name: text

    background: Rectangle {
        color: row.pressed ? "#F1F5F9" : "transparent"
    }

    contentItem: Item {
        implicitHeight: 44

        Rectangle {
            id: badge
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: row.selected ? "#EFF6FF" : "#F8FAFC"
            border.width: row.selected ? 2 : 1
            border.color: row.selected ? "#BFDBFE" : "#E2E8F0"

            Text {
                anchors.centerIn: parent
                visible: row.badgeText.length > 0
                text: row.badgeText
                textFormat: Text.PlainText
                font.pixelSize: 22
            }
            AppIcon {
                anchors.centerIn: parent
                visible: row.badgeIcon > 0
                codePoint: row.badgeIcon
                size: 20
                color: row.selected ? AppTheme.primary : "#64748B"
            }
        }

        Column {
            anchors.left: badge.right
            anchors.leftMargin: 14
            anchors.right: tick.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Label {
                objectName: "pickerRowText"
                width: parent.width
                text: row.text
                textFormat: Text.PlainText
                // Both lines start beside the badge, whatever their script: an offset or an id under a
                // right-to-left name would otherwise sit at the far end of the row.
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: row.selected ? Font.Bold : Font.Medium
                color: row.selected ? AppTheme.primary : AppTheme.onSurface
            }
            Label {
                width: parent.width
                visible: row.subtitle.length > 0
                text: row.subtitle
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.pixelSize: 12
                color: "#64748B"
            }
        }

        Rectangle {
            id: tick
            objectName: "pickerRowTick"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: row.selected ? 24 : 0
            height: 24
            radius: 12
            visible: row.selected
            color: AppTheme.primary
            AppIcon {
                anchors.centerIn: parent
                codePoint: 0xE06C // check
                size: 14
                color: "#FFFFFF"
            }
        }
    }
}
