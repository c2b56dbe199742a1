import QtQuick

// The app's turning progress ring: an arc with round ends running round an optional track.
// Sized by the caller (width = height = the spinner's size).
Item {
    id: spinner
    objectName: "appSpinner"

    property color color: "#2563EB"
    // Transparent: no track.
    property color trackColor: "transparent"
    property real strokeWidth: 2
    property bool running: visible

    implicitWidth: 24
    implicitHeight: 24

    Canvas {
        id: ring
        anchors.fill: parent
        antialiasing: true
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const r = Math.min(width, height) / 2 - spinner.strokeWidth / 2
            if (r <= 0)
                return
            ctx.lineWidth = spinner.strokeWidth
            ctx.lineCap = "round"
            if (spinner.trackColor.a > 0) {
                ctx.strokeStyle = spinner.trackColor
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, r, 0, 2 * Math.PI)
                ctx.stroke()
            }
            ctx.strokeStyle = spinner.color
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, -Math.PI / 2, Math.PI)
            ctx.stroke()
        }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: spinner.running
        }
    }
    onColorChanged: ring.requestPaint()
    onTrackColorChanged: ring.requestPaint()
    onStrokeWidthChanged: ring.requestPaint()
}
