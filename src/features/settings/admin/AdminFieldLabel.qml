import QtQuick
import Tillora

// The label above a field of the administration dialogs: upper-cased, small slate type.
Text {
    property string label
    text: label.toUpperCase()
    textFormat: Text.PlainText
    elide: Text.ElideRight
    font.pixelSize: 10
    font.weight: Font.Black
    font.letterSpacing: 1
    color: "#64748B"
}
