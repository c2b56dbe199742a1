import QtQuick
import QtQuick.Controls
import Tillora

// A list of records: a table with column headers from `breakpoint` (window width), else a
// column of cards. The row or card at `activeIndex` (the keyboard row cursor, -1 for none)
// carries the cursor frame.
//   ResponsiveTableOrCards {
//       records: products; breakpoint: 1024; activeIndex: cursor.activeRow
//       columns: [{ label: nameLabel, flex: 3 }, { label: priceLabel, flex: 1, alignEnd: true }]
//       cellDelegate: Label { required property var record; required property int column; text: ... }
//       cardDelegate: ProductCard { required property var record }
//   }
// Each cell gets `record`, `recordIndex` and `column`; each card `record` and `recordIndex`.
Column {
    id: list
    objectName: "responsiveTableOrCards"

    // An array of records, in display order.
    property var records: []
    // [{ label, flex, alignEnd }], left to right; labels already translated.
    property var columns: []
    property Component cellDelegate
    property Component cardDelegate
    property real breakpoint: 1024
    property int activeIndex: -1
    property real cardGap: ListPresentation.cardGap
    property real cardRadius: ListPresentation.cardRadius
    // The width the choice follows: the window's.
    property real windowWidth: Window.window ? Window.window.width : width

    readonly property bool showsTable: ListPresentation.showsTable(windowWidth, breakpoint)
    // Right to left the row of cells runs from the right, so a column's end is its left side.
    readonly property bool mirrored: LayoutMirroring.enabled
    readonly property int count: records ? records.length : 0

    function _flexes() {
        const out = []
        for (let i = 0; i < columns.length; ++i)
            out.push(columns[i].flex || 1)
        return out
    }
    readonly property var _widths: ListPresentation.columnWidthsOf(_flexes(), width - 48)

    spacing: showsTable ? 0 : cardGap

    // Table header.
    Rectangle {
        objectName: "tableHeader"
        visible: list.showsTable
        width: list.width
        height: visible ? headerRow.implicitHeight + 32 : 0
        color: "#1AF1F5F9"

        Row {
            id: headerRow
            x: 24
            y: 16
            Repeater {
                model: list.showsTable ? list.columns : []
                Label {
                    required property var modelData
                    required property int index
                    objectName: "tableHeading" + index
                    width: list._widths[index] ?? 0
                    text: (modelData.label ?? "").toUpperCase()
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    horizontalAlignment: modelData.alignEnd ? Text.AlignRight : Text.AlignLeft
                    font.pixelSize: 10
                    font.weight: 800
                    font.letterSpacing: 0.5
                    color: "#64748B"
                }
            }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: "#66E2E8F0"
        }
    }

    Repeater {
        model: list.showsTable ? list.count : 0

        ActiveRowFrame {
            id: rowFrame
            required property int index
            objectName: "tableRow" + index
            width: list.width
            radius: 0
            active: ListPresentation.isActiveIndex(index, list.activeIndex, list.count)

            Item {
                height: cells.height + 40

                Row {
                    id: cells
                    x: 24
                    y: 20
                    Repeater {
                        model: list.columns.length
                        DelegateSlot {
                            id: cell
                            required property int index
                            readonly property bool alignEnd: !!list.columns[index].alignEnd
                            width: list._widths[index] ?? 0
                            component: list.cellDelegate
                            values: ({ record: list.records[rowFrame.index], recordIndex: rowFrame.index,
                                       column: index })
                            // The cell's view keeps its own width up to the column's, on the
                            // column's side (sides swap when mirrored), centred in the row's height.
                            onViewChanged: {
                                if (view) {
                                    const v = view
                                    v.width = Qt.binding(() => Math.min(v.implicitWidth, cell.width))
                                    v.x = Qt.binding(() => cell.alignEnd !== list.mirrored ? cell.width - v.width : 0)
                                    v.y = Qt.binding(() => (cells.height - v.height) / 2)
                                }
                            }
                        }
                    }
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: "#33E2E8F0"
                }
            }
        }
    }

    Repeater {
        model: list.showsTable ? 0 : list.count

        ActiveRowFrame {
            id: cardFrame
            required property int index
            objectName: "card" + index
            width: list.width
            radius: list.cardRadius
            active: ListPresentation.isActiveIndex(index, list.activeIndex, list.count)

            DelegateSlot {
                component: list.cardDelegate
                values: ({ record: list.records[cardFrame.index], recordIndex: cardFrame.index })
                onViewChanged: {
                    if (view) {
                        const v = view
                        v.width = Qt.binding(() => width)
                    }
                }
            }
        }
    }
}
