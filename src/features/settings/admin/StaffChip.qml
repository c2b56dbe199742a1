import QtQuick
import Tillora

// A chip of a staff card: the text upper-cased in its tone's colour on a light tint of it.
Rectangle {
    id: chip
    property string text
    property string tone

    readonly property color ink: AdminKit.toneColor(tone)

    implicitWidth: label.implicitWidth + 16
    implicitHeight: 22
    radius: 8
    color: Qt.rgba(ink.r, ink.g, ink.b, 0.1)

    Text {
        id: label
        objectName: "staffChipText"
        anchors.centerIn: parent
        text: chip.text.toUpperCase()
        textFormat: Text.PlainText
        font.pixelSize: 9
        font.weight: Font.Black
        font.letterSpacing: 0.5
        color: chip.ink
    }
}
