import QtQuick
import QtQuick.Controls
import Tillora

// The margin in percent with one decimal, tinted by its tone (the board's own chip; the colour
// comes from the state's rules: green from 10 %, amber with a profit, else red).
Rectangle {
    id: chip
    objectName: "marketMarginChip"

    property string text
    property color tone: "#DC2626"

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: 8
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)

    Label {
        id: label
        anchors.centerIn: parent
        text: chip.text
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.Bold
        font.family: "monospace"
        color: chip.tone
    }
}
