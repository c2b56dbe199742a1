import QtQuick
import Tillora

// Cards in rows of `columns`, in list order. Cells of a row share the width equally, 16 apart; rows are 16 apart and
// as tall as their tallest card, cards aligned to the top (never stretched). The last row is filled with empty cells,
// so every card keeps one column's width. No cards: no space.
//   AdminCardGrid { columns: 2; model: state.cards; delegate: StoreCard { required property var modelData } }
// The delegate is given `modelData` (its entry of the model) and sets `width: parent.width`.
Column {
    id: grid
    objectName: "adminCardGrid"

    property int columns: 1
    property var model: []
    property Component delegate

    readonly property int count: model ? model.length : 0
    readonly property int rows: AdminKit.rowsFor(count, columns)
    readonly property real cellWidth: AdminKit.cellWidth(width, columns)

    spacing: AdminKit.gridGap
    visible: count > 0

    Repeater {
        model: grid.rows

        Row {
            id: row
            objectName: "adminCardRow"
            required property int index
            spacing: AdminKit.gridGap

            Repeater {
                model: Math.max(1, grid.columns)

                Column {
                    objectName: "adminCardCell"
                    required property int index
                    readonly property int cardIndex: row.index * Math.max(1, grid.columns) + index
                    width: grid.cellWidth

                    Repeater {
                        model: parent.cardIndex < grid.count ? [grid.model[parent.cardIndex]] : []
                        delegate: grid.delegate
                    }
                }
            }
        }
    }
}
