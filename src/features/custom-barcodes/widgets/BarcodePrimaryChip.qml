import QtQuick
import QtQuick.Controls
import Tillora

// "barcode.primary" upper-cased on a small indigo pill with a filled star; the custom-barcodes
// card and table both show it beside a primary barcode's product name.
Rectangle {
    id: chip
    objectName: "barcodePrimaryChip"

    implicitWidth: row.implicitWidth + 14
    implicitHeight: 20
    radius: height / 2
    color: "#4F46E5"

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        Item {
            width: 11
            height: 11
            anchors.verticalCenter: parent.verticalCenter
            // The glyph is an outline: the star's inside is filled beneath it.
            Canvas {
                anchors.fill: parent
                onPaint: {
                    const ctx = getContext("2d")
                    const s = width / 24
                    const points = [12, 2, 15.09, 8.26, 22, 9.27, 17, 14.14, 18.18, 21.02, 12, 17.77,
                                    5.82, 21.02, 7, 14.14, 2, 9.27, 8.91, 8.26]
                    ctx.reset()
                    ctx.fillStyle = "#FFFFFF"
                    ctx.beginPath()
                    ctx.moveTo(points[0] * s, points[1] * s)
                    for (let i = 2; i < points.length; i += 2)
                        ctx.lineTo(points[i] * s, points[i + 1] * s)
                    ctx.closePath()
                    ctx.fill()
                }
            }
            AppIcon { anchors.centerIn: parent; codePoint: 0xE176; size: 11; color: "#FFFFFF" } // star
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("barcode.primary").toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.weight: Font.Bold
            font.letterSpacing: 0.4
            color: "#FFFFFF"
        }
    }
}
