import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One loose good below 1024: the name with its SKU and stock, the margin at the right, and the
// cost and selling boxes with their new-price fields. The border turns blue and thicker while a
// price is changed.
Rectangle {
    id: card

    required property var row
    required property var state

    objectName: "marketCard_" + row.id
    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: "#FFFFFF"
    border.width: row.changed ? 2 : 1
    border.color: row.changed ? "#2563EB" : "#E2E8F0"

    component InfoChip: Rectangle {
        property alias text: chipLabel.text
        property bool mono: false
        implicitWidth: chipLabel.implicitWidth + 14
        implicitHeight: chipLabel.implicitHeight + 6
        radius: 6
        color: "#F1F5F9"
        border.width: mono ? 0 : 1
        border.color: "#E2E8F0"
        Label {
            id: chipLabel
            anchors.centerIn: parent
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.family: parent.mono ? "monospace" : Qt.application.font.family
            color: "#475569"
        }
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Label {
                    objectName: "marketCardName"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft // mirrored: starts at the start edge whatever its script
                    text: card.row.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    InfoChip { visible: card.row.sku.length > 0; text: card.row.sku; mono: true }
                    InfoChip { objectName: "marketCardStock"; text: card.row.stockText }
                }
            }
            Label {
                objectName: "marketCardPercent"
                Layout.alignment: Qt.AlignTop
                text: card.row.percentText
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                color: card.row.percentColor
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 10
            MarketPricesCardPriceBox {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: qsTr("product.costPrice")
                labelColor: "#64748B"
                accent: "#D97706"
                currentText: card.row.costText
                changed: card.row.costChanged
                MarketPricesPriceField {
                    objectName: "marketCost_" + card.row.id
                    symbol: card.state.currencySymbol
                    hint: qsTr("market.colNewCost")
                    changed: card.row.costChanged
                    text: card.state.textRevision >= 0 ? card.state.priceText(card.row.id, true) : ""
                    onEdited: text => card.state.editPrice(card.row.id, true, text)
                }
            }
            MarketPricesCardPriceBox {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                label: qsTr("product.sellingPrice")
                labelColor: "#2563EB"
                accent: "#2563EB"
                currentText: card.row.sellText
                changed: card.row.sellChanged
                MarketPricesPriceField {
                    objectName: "marketSell_" + card.row.id
                    selling: true
                    symbol: card.state.currencySymbol
                    hint: qsTr("market.newSellPlaceholder")
                    changed: card.row.sellChanged
                    text: card.state.textRevision >= 0 ? card.state.priceText(card.row.id, false) : ""
                    onEdited: text => card.state.editPrice(card.row.id, false, text)
                }
            }
        }
    }
}
