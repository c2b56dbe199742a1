import QtQuick
import Tillora

// A titled group of the narrow settings list: the title upper-cased in small secondary type over a white rounded
// bordered box that clips its rows, with hairlines between rows starting after the icon column.
Column {
    id: group

    property string title
    property var rows: []
    signal rowTapped(var row)

    spacing: 8
    bottomPadding: 12

    Text {
        // Full width with a set alignment, so that mirrored the title starts at the right as the rows do.
        width: group.width
        horizontalAlignment: Text.AlignLeft
        leftPadding: LayoutMirroring.enabled ? 0 : 4
        rightPadding: LayoutMirroring.enabled ? 4 : 0
        text: group.title.toUpperCase()
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Bold
        font.letterSpacing: 0.6
        color: "#64748B"
    }
    Rectangle {
        width: group.width
        height: stack.height
        radius: AppTheme.cardRadius + 2
        color: "white"
        border.width: 1
        border.color: AppTheme.outline
        clip: true
        Column {
            id: stack
            width: parent.width
            Repeater {
                model: group.rows.length
                Item {
                    required property int index
                    readonly property var row: group.rows[index]
                    width: stack.width
                    height: rowView.height + (index > 0 ? 1 : 0)
                    Rectangle {
                        visible: index > 0
                        x: rowView.mirrored ? 0 : 58
                        width: parent.width - 58
                        height: 1
                        color: AppTheme.outline
                    }
                    SettingsListRow {
                        id: rowView
                        objectName: "settingsListRow_" + row.key
                        y: index > 0 ? 1 : 0
                        width: parent.width
                        iconCode: row.icon
                        accent: row.accent
                        title: row.title
                        value: row.value
                        onClicked: group.rowTapped(row)
                    }
                }
            }
        }
    }
}
