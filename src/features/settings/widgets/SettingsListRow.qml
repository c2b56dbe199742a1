import QtQuick
import QtQuick.Controls
import Tillora

// A full-width row of the narrow settings list: the tinted icon tile, the title, the value at the end (when there is
// one) and a chevron toward the end edge. The whole row taps.
ItemDelegate {
    id: row

    property int iconCode: 0
    property color accent: AppTheme.primary
    property string title
    property string value

    implicitHeight: 52
    padding: 0
    Accessible.role: Accessible.Button
    Accessible.name: value.length > 0 ? title + ", " + value : title

    background: Rectangle { color: row.down ? "#F1F5F9" : "white" }
    contentItem: Item {
        id: content
        // The room between the title's start and the chevron, less the gap before it. Worked out from the widths
        // alone: mirrored, the chevron's x is on the other side of the title and a difference of x is negative.
        readonly property real room: width - 14 - tile.width - 12 - 8 - chevron.width - 12
        SettingsIconBox {
            id: tile
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            icon: row.iconCode
            iconColor: row.accent
            size: 32
        }
        Text {
            id: titleText
            objectName: "settingsListRowTitle"
            anchors.left: tile.right
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            // Title and value share the room between the tile and the chevron; both may shrink.
            width: Math.min(implicitWidth, Math.max(0, content.room - (valueText.visible ? Math.min(valueText.implicitWidth, content.room / 2) + 8 : 0)))
            text: row.title
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            id: valueText
            objectName: "settingsListRowValue"
            visible: row.value.length > 0
            anchors.right: chevron.left
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, content.room - 6 - titleText.width))
            horizontalAlignment: Text.AlignRight
            text: row.value
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: "#64748B"
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        AppIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            codePoint: row.mirrored ? 0xE06E : 0xE06F // chevron-left / chevron-right
            mirrorsInRtl: false // the glyph is already picked by direction
            size: 16
            color: "#94A3B8"
        }
    }
}
