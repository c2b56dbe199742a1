import QtQuick
import QtQuick.Controls
import Tillora

// A warning or discount label: the text in its colour on a 10 % tint, up to 3 lines.
Rectangle {
    id: chip

    property string text
    property color tone: "#DC2626"

    implicitWidth: Math.min(label.implicitWidth, 260) + 16
    implicitHeight: label.implicitHeight + 8
    radius: 8
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)

    Label {
        id: label
        x: 8
        y: 4
        width: parent.width - 16
        text: chip.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        font.pixelSize: 11
        font.weight: Font.Bold
        color: chip.tone
    }
}
