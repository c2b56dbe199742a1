import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A product of the sale screen's compact view: a horizontal card with a thumbnail (the in-cart
// quantity pill on its corner), name, stock tag and promotion tag, and the price at the end.
BounceTap {
    id: card
    objectName: "posProductCompact"

    property var item
    readonly property bool out: item.outOfStock
    readonly property color accent: "#2563EB"

    implicitWidth: 240
    implicitHeight: 98
    opacity: out ? 0.7 : 1

    Rectangle {
        id: face
        width: card.width
        height: card.height
        radius: 16
        color: card.item.highlighted ? Qt.rgba(0.145, 0.388, 0.922, 0.12)
             : card.item.inCart ? Qt.rgba(0.145, 0.388, 0.922, 0.04) : "#FFFFFF"
        border.width: card.item.inCart ? 2 : 1
        border.color: card.item.inCart ? Qt.rgba(0.145, 0.388, 0.922, 0.55) : "#E2E8F0"
        Behavior on color { ColorAnimation { duration: AppMotion.duration(200) } }

        RowLayout {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 10

            Item {
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                ProductThumb {
                    imageUrl: card.item.imageUrl
                    size: 56
                    radius: 12
                    dimmed: card.out
                }
                Rectangle {
                    objectName: "cartPill"
                    visible: card.item.inCart
                    // On the picture's outer top corner: the right one when the row is mirrored.
                    x: LayoutMirroring.enabled ? parent.width - width + 6 : -6
                    y: -6
                    width: Math.max(24, pillText.implicitWidth + 10)
                    height: 24
                    radius: 12
                    color: card.accent
                    border.width: 2
                    border.color: "#FFFFFF"
                    Text {
                        id: pillText
                        anchors.centerIn: parent
                        text: card.item.inCartText
                        color: "#FFFFFF"
                        font.pixelSize: 11
                        font.weight: Font.Black
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: card.item.name
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: "#0F172A"
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 4
                    PosStockPill {
                        outOfStock: card.item.outOfStock
                        lowStock: card.item.lowStock
                        text: card.item.rowStockText
                    }
                    PosPromoTag {
                        visible: card.item.longPromoText !== ""
                        text: card.item.longPromoText
                    }
                }
            }

            ColumnLayout {
                spacing: 2
                Text {
                    objectName: "compactPrice"
                    Layout.alignment: Qt.AlignRight
                    text: card.item.priceText
                    font.pixelSize: 16
                    font.weight: Font.Black
                    color: card.item.promoActive ? "#E11D48" : (card.out ? "#94A3B8" : card.accent)
                }
                Text {
                    visible: card.item.promoActive
                    Layout.alignment: Qt.AlignRight
                    text: card.item.listPriceText
                    font.pixelSize: 11
                    font.strikeout: true
                    color: "#94A3B8"
                }
            }
        }
    }
}
