import QtQuick
import Tillora

// A product's picture, or without one a rounded tile with the product icon in its stock
// colour (red out, amber low, else blue).
Item {
    id: tile

    property string imageUrl
    property color iconColor: "#2563EB"
    property real size: 48
    property real radius: 16
    property real iconSize: 24
    // The card's tile: tinted in the colour with a 20 % border; the table's: a grey gradient.
    property bool tinted: false

    width: size
    height: size

    ProductThumb {
        visible: tile.imageUrl.length > 0
        anchors.fill: parent
        imageUrl: tile.imageUrl
        size: tile.size
        radius: tile.radius
    }
    Rectangle {
        visible: tile.imageUrl.length === 0
        anchors.fill: parent
        radius: tile.radius
        color: tile.tinted ? Qt.rgba(tile.iconColor.r, tile.iconColor.g, tile.iconColor.b, 0.1) : "#F1F5F9"
        border.width: tile.tinted ? 1 : 0
        border.color: Qt.rgba(tile.iconColor.r, tile.iconColor.g, tile.iconColor.b, 0.2)
        gradient: tile.tinted ? null : grey
        Gradient {
            id: grey
            GradientStop { position: 0; color: "#F8FAFC" }
            GradientStop { position: 1; color: "#E2E8F0" }
        }
        AppIcon {
            anchors.centerIn: parent
            codePoint: 0xE129 // package
            size: tile.iconSize
            color: tile.iconColor
        }
    }
}
