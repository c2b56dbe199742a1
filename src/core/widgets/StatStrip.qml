import QtQuick
import QtQuick.Controls
import Tillora

// A row of small figure cells in one white card: all in one row from 1024, else two per row.
// cells: [{ icon, tone, label, value }], figures already formatted.
Rectangle {
    id: strip
    objectName: "statStrip"

    property var cells: []
    property real windowWidth: Window.window ? Window.window.width : width

    readonly property bool compact: StatRules.isCompact(windowWidth)
    readonly property int perRow: StatRules.stripPerRow(windowWidth, cells.length)
    readonly property int rows: StatRules.stripRows(windowWidth, cells.length)
    readonly property real slotHeight: compact ? 78 : 88

    implicitWidth: 600
    implicitHeight: rows * slotHeight
    color: "#FFFFFF"
    radius: compact ? 20 : 24
    border.width: 1
    border.color: "#F1F5F9"
    clip: true

    Grid {
        anchors.fill: parent
        columns: strip.perRow

        Repeater {
            // Slots past the end of the list stay empty but keep their lines.
            model: strip.rows * strip.perRow

            Item {
                id: slot
                required property int index
                readonly property var cell: index < strip.cells.length ? strip.cells[index] : null
                objectName: "statStripSlot" + index
                width: strip.width / strip.perRow
                height: strip.slotHeight

                Rectangle {
                    visible: slot.index >= strip.perRow
                    width: parent.width
                    height: 1
                    color: "#F1F5F9"
                }
                Rectangle {
                    visible: slot.index % strip.perRow !== 0
                    width: 1
                    height: parent.height
                    color: "#F1F5F9"
                }

                Column {
                    visible: slot.cell !== null
                    anchors.verticalCenter: parent.verticalCenter
                    x: strip.compact ? 14 : 20
                    width: parent.width - 2 * x
                    spacing: 8

                    Row {
                        width: parent.width
                        spacing: 8
                        StatBadge {
                            id: cellBadge
                            icon: slot.cell ? slot.cell.icon || 0 : 0
                            tone: slot.cell ? slot.cell.tone || "slate" : "slate"
                            size: 24
                        }
                        Label {
                            width: parent.width - cellBadge.width - 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: slot.cell ? slot.cell.label || "" : ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: strip.compact ? 11 : 12
                            font.weight: Font.Bold
                            color: "#64748B"
                        }
                    }
                    StatFigure {
                        width: parent.width
                        value: slot.cell ? slot.cell.value || "" : ""
                        size: strip.compact ? 18 : 20
                    }
                }
            }
        }
    }
}
