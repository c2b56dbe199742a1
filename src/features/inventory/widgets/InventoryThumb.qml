import QtQuick
import Tillora

// The placeholder tile of a product in the inventory views: a square in the SKU's colour (a
// diagonal gradient, light at the top left to mid at the bottom right) with the package glyph.
// One SKU gets one colour everywhere; it never shows a product image.
Item {
    id: thumb

    property string sku: ""
    property real size: 44

    readonly property var palette: InventoryRules.thumbPalette(sku)

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    Canvas {
        id: fill
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = 10
            const w = width, h = height
            const g = ctx.createLinearGradient(0, 0, w, h)
            g.addColorStop(0, thumb.palette.light)
            g.addColorStop(1, thumb.palette.mid)
            ctx.fillStyle = g
            ctx.beginPath()
            ctx.moveTo(r, 0)
            ctx.arcTo(w, 0, w, h, r)
            ctx.arcTo(w, h, 0, h, r)
            ctx.arcTo(0, h, 0, 0, r)
            ctx.arcTo(0, 0, w, 0, r)
            ctx.closePath()
            ctx.fill()
        }
        Connections {
            target: thumb
            function onPaletteChanged() { fill.requestPaint() }
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.5)
    }
    AppIcon {
        anchors.centerIn: parent
        codePoint: 0xE129 // package
        size: thumb.size / 2
        color: thumb.palette.dark
    }
}
