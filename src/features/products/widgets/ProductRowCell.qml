import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One cell of the products table, by column: name (thumbnail, name, barcode), SKU, cost,
// selling price, stock, actions.
Item {
    id: cell
    objectName: "productCell" + column

    // Given by the table when it makes the cell.
    property var record: ({})
    property int column: 0
    property int recordIndex: -1
    readonly property var status: ProductRowRules.status(record.stock, record.lowStockThreshold)
    readonly property bool hasBarcode: record.barcode !== undefined && record.barcode !== null && String(record.barcode).length > 0

    signal edit()
    signal duplicate()
    signal remove()

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: Math.max(48, loader.implicitHeight)

    Loader {
        id: loader
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        sourceComponent: [nameCell, skuCell, costCell, priceCell, stockCell, actionsCell][cell.column] || null
    }

    Component {
        id: nameCell
        RowLayout {
            spacing: 16
            Item {
                Layout.preferredWidth: 48
                Layout.preferredHeight: 48
                ProductIconTile {
                    anchors.fill: parent
                    imageUrl: cell.record.imageUrl ? cell.record.imageUrl : ""
                    iconColor: cell.status.iconColor
                }
                Rectangle {
                    objectName: "stockBadge"
                    visible: cell.status.out || cell.status.low
                    width: 16
                    height: 16
                    radius: 8
                    // On the tile's top end corner.
                    x: LayoutMirroring.enabled ? -4 : parent.width - width + 4
                    y: -4
                    color: cell.status.color
                    border.width: 2
                    border.color: "#FFFFFF"
                    AppIcon {
                        anchors.centerIn: parent
                        codePoint: 0xE193 // alert
                        size: 8
                        color: "#FFFFFF"
                    }
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft // follows the layout's direction
                    text: cell.record.name || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 15
                    font.weight: Font.ExtraBold
                    color: "#0F172A"
                }
                Label {
                    visible: cell.hasBarcode
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft // digits alone would keep to the left in right-to-left layouts
                    text: cell.hasBarcode ? String(cell.record.barcode) : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 10
                    color: "#94A3B8"
                }
            }
        }
    }
    Component {
        id: skuCell
        Item {
            // Sized by the pill: with no width of its own the code was centred on the cell's
            // edge and ran into the next column.
            implicitWidth: skuLabel.implicitWidth + 12
            implicitHeight: 24
            Rectangle {
                width: Math.min(parent.width, skuLabel.implicitWidth + 12)
                height: 22
                radius: 6
                color: "#F1F5F9"
                Label {
                    id: skuLabel
                    objectName: "rowSku"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width - 12)
                    text: (cell.record.sku || "").toUpperCase()
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: "DejaVu Sans Mono"
                    font.pixelSize: 12
                    color: "#64748B"
                }
            }
        }
    }
    Component {
        id: costCell
        Label {
            horizontalAlignment: Text.AlignRight
            text: ProductRowRules.money(cell.record.costPrice || 0)
            textFormat: Text.PlainText
            font.family: "DejaVu Sans Mono"
            font.pixelSize: 14
            color: "#64748B"
        }
    }
    Component {
        id: priceCell
        Label {
            horizontalAlignment: Text.AlignRight
            text: ProductRowRules.money(cell.record.sellingPrice || 0)
            textFormat: Text.PlainText
            font.family: "DejaVu Sans Mono"
            font.pixelSize: 15
            font.bold: true
            color: "#0F172A"
        }
    }
    Component {
        id: stockCell
        Column {
            spacing: 4
            Rectangle {
                objectName: "rowStockPill"
                anchors.right: parent.right
                width: Math.max(70, stockLabel.implicitWidth + 16)
                height: 24
                radius: 8
                color: Qt.rgba(cell.status.color.r, cell.status.color.g, cell.status.color.b, 0.1)
                Label {
                    id: stockLabel
                    anchors.centerIn: parent
                    text: ProductRowRules.stockText(cell.record.stock, cell.record.unit)
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.ExtraBold
                    color: cell.status.color
                }
            }
            Row {
                anchors.right: parent.right
                spacing: 5
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6; height: 6; radius: 3
                    color: cell.status.color
                }
                Label {
                    text: String(cell.status.label).toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 9
                    font.bold: true
                    color: cell.status.color
                }
            }
        }
    }
    Component {
        id: actionsCell
        Item {
            // The table sizes a cell by its implicit width; without it the buttons hang outside
            // the column, over the stock pill when mirrored.
            implicitWidth: actionButtons.implicitWidth
            implicitHeight: 36
            Row {
                id: actionButtons
                anchors.right: parent.right
                spacing: 6
                RowActionButton {
                    objectName: "rowEdit"
                    icon: 0xE1F9
                    color: "#2563EB"
                    label: qsTr("common.edit")
                    onTapped: cell.edit()
                }
                RowActionButton {
                    objectName: "rowDuplicate"
                    icon: 0xE09E
                    color: "#0EA5E9"
                    label: qsTr("common.duplicate")
                    onTapped: cell.duplicate()
                }
                RowActionButton {
                    objectName: "rowDelete"
                    icon: 0xE18D
                    color: "#EF4444"
                    label: qsTr("common.delete")
                    onTapped: cell.remove()
                }
            }
        }
    }
}
