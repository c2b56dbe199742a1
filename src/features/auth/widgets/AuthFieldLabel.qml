import QtQuick
import QtQuick.Controls
import Tillora

// The label above an input, in small muted capitals.
Label {
    textFormat: Text.PlainText
    font.pixelSize: 11
    font.weight: Font.Bold
    font.letterSpacing: 0.8
    font.capitalization: Font.AllUppercase
    color: "#64748B"
}
