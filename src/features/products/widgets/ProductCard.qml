import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One product of the products list on narrow windows: icon, name and SKU with the price, then
// the stock pill and the edit, duplicate and delete actions.
Rectangle {
    id: card
    objectName: "productCard"

    property var product: ({})
    readonly property var status: ProductRowRules.status(product.stock, product.lowStockThreshold)

    signal edit()
    signal duplicate()
    signal remove()

    implicitHeight: column.implicitHeight + 28
    radius: 16
    color: "#FFFFFF"
    border.width: 1
    border.color: "#E2E8F0"

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ProductIconTile {
                size: 44
                radius: 12
                iconSize: 20
                tinted: true
                imageUrl: card.product.imageUrl ? card.product.imageUrl : ""
                iconColor: card.status.iconColor
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Label {
                    Layout.fillWidth: true
                    // Set, so that it follows the layout: a Latin name in a mirrored card starts
                    // beside the picture, above the code pill.
                    horizontalAlignment: Text.AlignLeft
                    text: card.product.name || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 15
                    font.bold: true
                    color: "#0F172A"
                }
                Rectangle {
                    visible: (card.product.sku || "").length > 0
                    implicitWidth: skuText.implicitWidth + 12
                    implicitHeight: skuText.implicitHeight + 4
                    radius: 6
                    color: "#F1F5F9"
                    Label {
                        id: skuText
                        anchors.centerIn: parent
                        text: (card.product.sku || "").toUpperCase()
                        textFormat: Text.PlainText
                        font.family: "DejaVu Sans Mono"
                        font.pixelSize: 11
                        color: "#64748B"
                    }
                }
            }
            Label {
                objectName: "cardPrice"
                text: ProductRowRules.money(card.product.sellingPrice || 0)
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                color: AppTheme.primary
            }
        }

        Rectangle { Layout.fillWidth: true; height: 1; color: "#EEF2F7" }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            // As wide as its text, cut with an ellipsis only when the actions leave too little.
            Rectangle {
                objectName: "stockPill"
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                // Measured apart: an eliding label's own implicit width shrinks with its width.
                implicitWidth: Math.ceil(pillMetrics.advanceWidth) + 32
                implicitHeight: 26
                radius: 13
                color: Qt.rgba(card.status.color.r, card.status.color.g, card.status.color.b, 0.1)
                Rectangle {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6; height: 6; radius: 3
                    color: card.status.color
                }
                TextMetrics {
                    id: pillMetrics
                    font: pillText.font
                    text: pillText.text
                }
                Label {
                    id: pillText
                    objectName: "stockPillText"
                    x: 22
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 32
                    text: ProductRowRules.pillText(card.product.stock, card.product.lowStockThreshold, card.product.unit)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    font.bold: true
                    color: card.status.color
                }
            }
            // The actions keep to the end of the line.
            Item { Layout.fillWidth: true }
            Row {
                Layout.alignment: Qt.AlignRight
                spacing: 6
                Button {
                    objectName: "cardEdit"
                    height: 32
                    leftPadding: 10
                    rightPadding: 12
                    background: Rectangle { radius: 10; color: "#F1F5F9" }
                    contentItem: Row {
                        spacing: 6
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE1F9; size: 14; color: "#0F172A" }
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("common.edit")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: "#0F172A"
                        }
                    }
                    onClicked: card.edit()
                }
                Button {
                    objectName: "cardDuplicate"
                    width: 32
                    height: 32
                    Accessible.name: qsTr("common.duplicate")
                    background: Rectangle { radius: 10; color: "#EFF6FF" }
                    contentItem: AppIcon { codePoint: 0xE09E; size: 14; color: AppTheme.primary }
                    onClicked: card.duplicate()
                }
                Button {
                    objectName: "cardDelete"
                    width: 32
                    height: 32
                    Accessible.name: qsTr("common.delete")
                    background: Rectangle { radius: 10; color: "#FEF2F2" }
                    contentItem: AppIcon { codePoint: 0xE18D; size: 14; color: "#EF4444" }
                    onClicked: card.remove()
                }
            }
        }
    }
}
