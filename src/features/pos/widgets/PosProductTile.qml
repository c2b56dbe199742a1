import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A product of the sale screen's tiles view: a large tile in the product's own colour family
// with the name and a big price. Tiles show no stock and are never dimmed.
BounceTap {
    id: tile
    objectName: "posProductTile"

    property var item
    readonly property var tint: kit.tint(item.tintFamily)
    // The model that holds the colour families.
    property PosProductGridModel kit: null

    implicitWidth: 160
    implicitHeight: 156

    function alpha(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }

    // A small shadow while in cart.
    Rectangle {
        anchors.fill: face
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: face.radius
        color: tile.tint.accent
        opacity: tile.item.inCart ? 0.18 : 0
    }

    Rectangle {
        id: face
        objectName: "tileFace"
        width: tile.width
        height: tile.height
        radius: 20
        color: tile.item.highlighted ? tile.alpha(tile.tint.accent, 0.25)
             : tile.item.inCart ? tile.tint.inCartFill : tile.alpha(tile.tint.surface, 0.7)
        border.width: 2
        border.color: tile.item.inCart ? tile.tint.accent : tile.alpha(tile.tint.border, 0.8)
        Behavior on color { ColorAnimation { duration: AppMotion.duration(150) } }
        Behavior on border.color { ColorAnimation { duration: AppMotion.duration(150) } }

        ColumnLayout {
            anchors.centerIn: parent
            width: parent.width - 20
            spacing: 4
            Text {
                objectName: "tileName"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: tile.item.name
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Black
                color: tile.tint.nameText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            Text {
                objectName: "tileListPrice"
                visible: tile.item.promoActive
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: tile.item.listPriceText
                font.pixelSize: 11
                font.strikeout: true
                color: "#94A3B8"
            }
            Text {
                objectName: "tilePrice"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: tile.item.priceText
                font.pixelSize: 26
                font.weight: Font.Black
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                color: tile.tint.price
            }
        }

        Rectangle {
            objectName: "tileBadge"
            visible: tile.item.inCart
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            width: Math.max(26, tileBadgeText.implicitWidth + 12)
            height: 26
            radius: 13
            color: tile.tint.badge
            Text {
                id: tileBadgeText
                anchors.centerIn: parent
                text: tile.item.inCartText
                color: "#FFFFFF"
                font.pixelSize: 12
                font.weight: Font.Black
            }
        }
    }
}
