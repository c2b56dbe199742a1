import QtQuick
import QtQuick.Controls
import Tillora

// A field's label: upper case, small and letter-spaced.
Label {
    textFormat: Text.PlainText
    font.pixelSize: 11
    font.weight: Font.Bold
    font.letterSpacing: 0.8
    font.capitalization: Font.AllUppercase
    color: "#64748B"
    bottomPadding: 6
}
