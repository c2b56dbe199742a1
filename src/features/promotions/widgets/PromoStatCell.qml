import QtQuick
import QtQuick.Controls
import Tillora

// One figure of a promo card: the label upper-cased over the value, both in the colour, on a
// box tinted with it.
Rectangle {
    id: cell

    property string label
    property string value
    property color tone: "#E11D48"

    implicitHeight: column.implicitHeight + 16
    implicitWidth: Math.max(labelText.implicitWidth, valueText.implicitWidth) + 20
    radius: 10
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.08)
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.15)

    Column {
        id: column
        x: 10
        y: 8
        width: parent.width - 20
        spacing: 2
        Label {
            id: labelText
            width: parent.width
            text: cell.label.toUpperCase()
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 9
            font.weight: Font.Black
            font.letterSpacing: 0.5
            color: Qt.rgba(cell.tone.r, cell.tone.g, cell.tone.b, 0.8)
        }
        Label {
            id: valueText
            width: parent.width
            text: cell.value
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: Font.Black
            color: cell.tone
        }
    }
}
