import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One loose good in the table (from 1024): name with SKU and stock, current and new cost,
// current and new selling price, and the margin. Tinted light blue while a price is changed.
Rectangle {
    id: tableRow

    required property var row
    required property var state

    objectName: "marketRow_" + row.id
    implicitHeight: cells.implicitHeight + 28
    color: row.changed ? "#EFF6FF" : "#FFFFFF"

    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#F1F5F9" }

    RowLayout {
        id: cells
        x: 16
        width: parent.width - 32
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            spacing: 6
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft // mirrored: starts at the start edge whatever its script
                text: tableRow.row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                font.weight: Font.Bold
                color: "#0F172A"
            }
            Row {
                spacing: 6
                Rectangle {
                    visible: tableRow.row.sku.length > 0
                    width: sku.implicitWidth + 12
                    height: sku.implicitHeight + 4
                    radius: 6
                    color: "#F1F5F9"
                    Label {
                        id: sku
                        anchors.centerIn: parent
                        text: tableRow.row.sku
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        font.pixelSize: 11
                        color: "#475569"
                    }
                }
                Rectangle {
                    width: stock.implicitWidth + 12
                    height: stock.implicitHeight + 4
                    radius: 6
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: "#E2E8F0"
                    Label {
                        id: stock
                        objectName: "marketRowStock"
                        anchors.centerIn: parent
                        text: tableRow.row.stockText
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: "#475569"
                    }
                }
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            horizontalAlignment: Text.AlignRight
            text: tableRow.row.costText
            textFormat: Text.PlainText
            elide: Text.ElideLeft
            font.pixelSize: 14
            color: "#475569"
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            implicitHeight: costField.implicitHeight
            MarketPricesPriceField {
                id: costField
                objectName: "marketCost_" + tableRow.row.id
                anchors.right: parent.right
                width: Math.min(128, parent.width)
                symbol: tableRow.state.currencySymbol
                hint: tableRow.row.costHint
                changed: tableRow.row.costChanged
                text: tableRow.state.textRevision >= 0 ? tableRow.state.priceText(tableRow.row.id, true) : ""
                onEdited: text => tableRow.state.editPrice(tableRow.row.id, true, text)
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            horizontalAlignment: Text.AlignRight
            text: tableRow.row.sellText
            textFormat: Text.PlainText
            elide: Text.ElideLeft
            font.pixelSize: 14
            font.weight: Font.Bold
            color: "#0F172A"
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            implicitHeight: sellField.implicitHeight
            MarketPricesPriceField {
                id: sellField
                objectName: "marketSell_" + tableRow.row.id
                anchors.right: parent.right
                width: Math.min(144, parent.width)
                selling: true
                symbol: tableRow.state.currencySymbol
                hint: tableRow.row.sellHint
                changed: tableRow.row.sellChanged
                text: tableRow.state.textRevision >= 0 ? tableRow.state.priceText(tableRow.row.id, false) : ""
                onEdited: text => tableRow.state.editPrice(tableRow.row.id, false, text)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            spacing: 4
            Label {
                objectName: "marketProfit"
                Layout.alignment: Qt.AlignRight
                text: tableRow.row.profitText
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.ExtraBold
                font.family: "monospace"
                color: tableRow.row.profitColor
            }
            MarketPricesMarginChip {
                Layout.alignment: Qt.AlignRight
                text: tableRow.row.percentText
                tone: tableRow.row.chipColor
            }
        }
    }
}
