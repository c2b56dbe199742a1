import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The face of a custom date-range field: a 40 px bordered box with a small calendar icon and
// the range's text, dark while a range is set (`active`), grey otherwise. The owner opens its
// picker on `clicked`.
AbstractButton {
    id: chip
    objectName: "rangeChip"

    property string label
    property bool active: false

    implicitHeight: 40
    implicitWidth: row.implicitWidth + 28
    leftPadding: 14
    rightPadding: 14
    focusPolicy: Qt.NoFocus
    Accessible.name: label

    background: Rectangle {
        radius: 12
        color: chip.down ? "#F1F5F9" : "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        RowLayout {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, parent.width)
            spacing: 8
            AppIcon { codePoint: 0xE063; size: 14; color: "#2563EB" } // calendar
            Text {
                objectName: "rangeChipText"
                Layout.fillWidth: true
                text: chip.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: chip.active ? "#0F172A" : "#94A3B8"
            }
        }
    }
}
