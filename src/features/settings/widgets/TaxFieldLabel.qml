import QtQuick
import Tillora

// A caption of the tax card: upper-cased, small and bold.
Text {
    property string label
    text: label.toUpperCase()
    textFormat: Text.PlainText
    font.pixelSize: 11
    font.weight: Font.Bold
    font.letterSpacing: 0.4
    color: "#64748B"
    elide: Text.ElideRight
}
