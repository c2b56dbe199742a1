import QtQuick
import Tillora

// A row or grid of equal-width choice buttons. `options` holds { label, iconCode, color, selected, onTap } objects. Grid
// mode when `columns` is given and smaller than the number of options: rows of `columns` cells, a short last row
// filled with empty cells of the same width; otherwise one row. A tap calls the option's onTap (also on the selected
// one) and reports its index.
Item {
    id: control
    objectName: "settingsSegmented"

    property var options: []
    property int columns: 0
    property bool compact: false

    signal optionTapped(int index)

    readonly property int cellsPerRow: SettingsKit.segmentedColumns(options.length, columns)
    readonly property int rowCount: Math.ceil(options.length / cellsPerRow)
    readonly property real gap: compact ? 6 : 10
    readonly property real cellWidth: (width - (cellsPerRow - 1) * gap) / cellsPerRow
    readonly property real cellHeight: compact ? 36 : 44

    implicitWidth: 320
    implicitHeight: rowCount > 0 ? rowCount * cellHeight + (rowCount - 1) * gap : 0

    Repeater {
        model: control.options.length
        SettingsSegmentButton {
            required property int index
            readonly property var option: control.options[index]
            readonly property int column: index % control.cellsPerRow
            readonly property int row: Math.floor(index / control.cellsPerRow)
            objectName: "settingsSegment_" + index
            // Mirroring follows the layout direction: the first option sits at the start edge.
            x: (control.LayoutMirroring.enabled ? control.cellsPerRow - 1 - column : column) * (control.cellWidth + control.gap)
            y: row * (control.cellHeight + control.gap)
            width: control.cellWidth
            height: control.cellHeight
            compact: control.compact
            label: option.label || ""
            iconCode: option.iconCode || 0
            tint: option.color || AppTheme.primary
            selected: option.selected === true
            onClicked: {
                if (typeof option.onTap === "function")
                    option.onTap()
                control.optionTapped(index)
            }
        }
    }
}
