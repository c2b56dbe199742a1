import QtQuick
import Tillora

// The small upper-case caption over a field of the adjust-stock modal.
Text {
    textFormat: Text.PlainText
    font.pixelSize: 10
    font.weight: Font.Medium
    font.letterSpacing: 0.6
    font.capitalization: Font.AllUppercase
    color: "#64748B"
}
