import QtQuick
import QtQuick.Controls
import Tillora

// The upper-case caption above a field of the purchase forms.
Label {
    // Not "caption": an id of the property's name would hide the property in the binding.
    id: fieldLabel

    // The caption as given; it is shown upper-cased.
    property string caption

    text: fieldLabel.caption.toUpperCase()
    textFormat: Text.PlainText
    leftPadding: 4
    bottomPadding: 8
    elide: Text.ElideRight
    font.pixelSize: 11
    font.weight: Font.Black
    font.letterSpacing: 0.5
    color: "#64748B"
}
