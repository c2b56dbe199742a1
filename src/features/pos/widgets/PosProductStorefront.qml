import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A product of the sale screen's storefront view: a shop-window card with a large thumbnail,
// the name, the price and a stock line. The card is never dimmed; its thumbnail and name grey
// out when the product is out of stock.
BounceTap {
    id: card
    objectName: "posProductStorefront"

    property var item
    readonly property bool out: item.outOfStock
    readonly property color accent: "#2563EB"

    implicitWidth: 180
    implicitHeight: 206

    Rectangle {
        anchors.fill: face
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        radius: face.radius
        color: card.item.inCart ? card.accent : "#0F172A"
        opacity: card.item.inCart ? 0.14 : 0.06
    }

    Rectangle {
        id: face
        width: card.width
        height: card.height
        radius: 18
        color: card.item.highlighted ? Qt.rgba(0.145, 0.388, 0.922, 0.12)
             : card.item.inCart ? Qt.rgba(0.145, 0.388, 0.922, 0.04) : "#FFFFFF"
        border.width: card.item.inCart ? 1.5 : 1
        border.color: card.item.inCart ? Qt.rgba(0.145, 0.388, 0.922, 0.55) : "#E2E8F0"
        Behavior on color { ColorAnimation { duration: AppMotion.duration(200) } }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 4

            ProductThumb {
                Layout.alignment: Qt.AlignHCenter
                imageUrl: card.item.imageUrl
                size: Math.min(84, face.width - 20)
                radius: 14
                dimmed: card.out
            }
            Text {
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: card.item.name
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.Bold
                color: card.out ? "#94A3B8" : "#0F172A"
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Item { Layout.fillHeight: true }
            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: 6
                Text {
                    objectName: "storefrontPrice"
                    text: card.item.priceText
                    font.pixelSize: 16
                    font.weight: Font.Black
                    color: card.item.promoActive ? "#E11D48" : (card.out ? "#94A3B8" : card.accent)
                }
                Text {
                    visible: card.item.promoActive
                    text: card.item.listPriceText
                    font.pixelSize: 11
                    font.strikeout: true
                    color: "#94A3B8"
                }
            }
            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: 5
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: card.out ? "#EF4444" : (card.item.lowStock ? "#F59E0B" : "#10B981")
                }
                Text {
                    objectName: "storefrontStock"
                    text: card.item.rowStockText
                    font.pixelSize: 11
                    font.weight: card.out || card.item.lowStock ? Font.Bold : Font.Normal
                    color: card.out ? "#DC2626" : (card.item.lowStock ? "#B45309" : "#475569")
                }
                PosPromoTag {
                    visible: card.item.longPromoText !== ""
                    text: card.item.longPromoText
                }
            }
        }

        Rectangle {
            objectName: "cartPill"
            visible: card.item.inCart
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: Math.max(24, storePillText.implicitWidth + 10)
            height: 24
            radius: 12
            color: card.accent
            border.width: 2
            border.color: "#FFFFFF"
            Text {
                id: storePillText
                anchors.centerIn: parent
                text: card.item.inCartText
                color: "#FFFFFF"
                font.pixelSize: 11
                font.weight: Font.Black
            }
        }
    }
}
