import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One product of the list: product, status, stock with the gauge, cost · sell, margin and the
// edit button, in the columns of InventoryListHeader. A tap or edit opens the product.
Rectangle {
    id: row
    objectName: "inventoryRow"

    required property var product
    signal open(var product)

    readonly property string status: InventoryRules.statusOf(product.stock, product.lowStockThreshold)
    readonly property string skuLine: product.sku.length === 0
                                      ? qsTr("inventory.noSku")
                                      : product.sku + (product.category ? " · " + product.category : "")

    implicitHeight: 64
    color: area.containsMouse ? "#F8FAFC" : "#FFFFFF"

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.open(row.product)
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: "#F1F5F9"
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 24
            spacing: 10
            InventoryThumb { sku: row.product.sku; size: 36 }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "rowName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft // mirrored: starts at the start edge whatever its script
                    text: row.product.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "#0F172A"
                }
                Text {
                    objectName: "rowSku"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft // mirrored: starts at the start edge whatever its script
                    text: row.skuLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    color: "#64748B"
                }
            }
        }
        Item {
            Layout.preferredWidth: 130
            Layout.fillHeight: true
            InventoryStatusPill { anchors.verticalCenter: parent.verticalCenter; status: row.status }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 10
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "rowStock"
                    text: { Translations ? Translations.locale : ""; return InventoryRules.formatStock(row.product.unit, row.product.stock) }
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
                Item { Layout.fillWidth: true }
                Text {
                    text: qsTr("inventory.minShort") + " " + row.product.lowStockThreshold
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: "#94A3B8"
                }
            }
            StockBar {
                Layout.fillWidth: true
                stock: row.product.stock
                threshold: row.product.lowStockThreshold
                status: row.status
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.preferredWidth: 10
            textFormat: Text.StyledText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: "#334155"
            // Money texts only: no outside text goes through the styled text.
            text: {
                Translations ? Translations.locale : "" // the amounts are in the language's digits
                return InventoryRules.money(row.product.costPrice) + " · <b><font color=\"#2563EB\">"
                       + InventoryRules.money(row.product.sellingPrice) + "</font></b>"
            }
        }
        Item {
            Layout.preferredWidth: 90
            Layout.fillHeight: true
            InventoryMarginBadge {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                percent: InventoryRules.marginOf(row.product.costPrice, row.product.sellingPrice)
            }
        }
        Item {
            Layout.preferredWidth: 120
            Layout.fillHeight: true
            InventoryEditButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                onClicked: row.open(row.product)
            }
        }
    }
}
