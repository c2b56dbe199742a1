import QtQuick

// The offline glyph: a wifi sign struck through. Drawn, so it needs no icon font.
Canvas {
    id: icon

    property real size: 13
    property color color: "#B45309"

    implicitWidth: size
    implicitHeight: size
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        const unit = Math.min(width, height) / 24
        ctx.scale(unit, unit)
        ctx.strokeStyle = icon.color
        ctx.fillStyle = icon.color
        ctx.lineWidth = 2.2
        ctx.lineCap = "round"
        // Three waves above the dot, the outer ones wider.
        for (const radius of [5, 10, 15]) {
            ctx.beginPath()
            ctx.arc(12, 20, radius, Math.PI * 1.25, Math.PI * 1.75, false)
            ctx.stroke()
        }
        ctx.beginPath()
        ctx.arc(12, 20, 1.6, 0, Math.PI * 2, false)
        ctx.fill()
        ctx.beginPath()
        ctx.moveTo(3, 3)
        ctx.lineTo(21, 21)
        ctx.stroke()
    }
}
