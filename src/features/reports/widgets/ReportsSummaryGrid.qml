import QtQuick
import Tillora

// The reports page's summary grid: its cells two to a row in equal columns, the gap between
// the cells and between the rows; both cells of a row take the taller one's height, and an odd
// last cell keeps a column's width beside an empty one.
Item {
    id: grid
    objectName: "reportsSummaryGrid"

    default property list<Item> cells
    property int columns: 2
    property real gap: 12

    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property real cellWidth: Math.max(0, (width - gap * (columns - 1)) / columns)
    readonly property var rowHeights: {
        const out = []
        for (let i = 0; i < cells.length; i += columns) {
            let tallest = 0
            for (let j = i; j < Math.min(i + columns, cells.length); ++j)
                tallest = Math.max(tallest, cells[j].implicitHeight)
            out.push(tallest)
        }
        return out
    }

    implicitWidth: 400
    implicitHeight: rowHeights.reduce((sum, h) => sum + h, 0) + gap * Math.max(0, rowHeights.length - 1)

    function rowTop(row) {
        let y = 0
        for (let r = 0; r < row; ++r)
            y += rowHeights[r] + gap
        return y
    }
    function place() {
        for (let i = 0; i < cells.length; ++i) {
            const cell = cells[i]
            const row = Math.floor(i / columns)
            const column = i % columns
            cell.parent = grid
            cell.x = Qt.binding(() => {
                const start = column * (grid.cellWidth + grid.gap)
                return grid.mirrored ? grid.width - start - grid.cellWidth : start
            })
            cell.y = Qt.binding(() => grid.rowTop(row))
            cell.width = Qt.binding(() => grid.cellWidth)
            cell.height = Qt.binding(() => grid.rowHeights[row] || 0)
        }
    }
    onCellsChanged: place()
    Component.onCompleted: place()
}
