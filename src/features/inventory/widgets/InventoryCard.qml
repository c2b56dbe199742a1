import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One product of the grid: header (tile, pill and SKU, name), stock with the gauge, cost and
// selling price with the margin, and the stock value with the edit button. A tap anywhere or
// on edit opens the product.
Rectangle {
    id: card
    objectName: "inventoryCard"

    required property var product
    signal open(var product)

    readonly property string status: InventoryRules.statusOf(product.stock, product.lowStockThreshold)

    radius: 14
    color: "#FFFFFF"
    border.width: 1
    border.color: area.containsMouse ? "#CBD5E1" : "#E2E8F0"

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.open(card.product)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            InventoryThumb { sku: card.product.sku; size: 44 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    InventoryStatusPill { status: card.status }
                    Text {
                        objectName: "cardSku"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft // mirrored: starts at the start edge whatever its script
                        text: card.product.sku.length > 0 ? card.product.sku.toUpperCase() : qsTr("inventory.noSku")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 11
                        font.family: card.product.sku.length > 0 ? "monospace" : AppTheme.bodyFont
                        color: "#64748B"
                    }
                }
                Text {
                    objectName: "cardName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft // mirrored: starts at the start edge whatever its script
                    text: card.product.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: "#0F172A"
                }
            }
        }
        Item { Layout.fillHeight: true }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                Text {
                    text: qsTr("inventory.stockSection").toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 10
                    font.letterSpacing: 0.6
                    color: "#64748B"
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "cardStock"
                    text: { Translations ? Translations.locale : ""; return InventoryRules.formatStock(card.product.unit, card.product.stock) }
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
                Text {
                    objectName: "cardThreshold"
                    text: " / " + card.product.lowStockThreshold + " " + qsTr("inventory.minShort")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: "#94A3B8"
                }
            }
            StockBar {
                Layout.fillWidth: true
                stock: card.product.stock
                threshold: card.product.lowStockThreshold
                status: card.status
            }
        }
        Item { Layout.fillHeight: true }

        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: "#F1F5F9" }
        Item { Layout.preferredHeight: 10 }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: [
                    { caption: "inventory.cost", value: card.product.costPrice, strong: false },
                    { caption: "inventory.sell", value: card.product.sellingPrice, strong: true }
                ]
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 2
                    Text {
                        text: qsTr(modelData.caption).toUpperCase()
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.letterSpacing: 0.6
                        color: "#94A3B8"
                    }
                    Text {
                        Layout.fillWidth: true
                        text: { Translations ? Translations.locale : ""; return InventoryRules.money(modelData.value) }
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        font.weight: modelData.strong ? Font.Bold : Font.Normal
                        color: modelData.strong ? "#2563EB" : "#334155"
                    }
                }
            }
            InventoryMarginBadge {
                percent: InventoryRules.marginOf(card.product.costPrice, card.product.sellingPrice)
            }
        }
        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Text {
                    Layout.fillWidth: true
                    text: qsTr("inventory.stockValue")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    color: "#64748B"
                }
                Text {
                    objectName: "cardStockValue"
                    Layout.fillWidth: true
                    text: { Translations ? Translations.locale : ""; return InventoryRules.total(card.product.stock * card.product.costPrice) }
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "#0F172A"
                }
            }
            InventoryEditButton {
                onClicked: card.open(card.product)
            }
        }
    }
}
