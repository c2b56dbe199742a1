import QtQuick
import QtQuick.Layouts
import Tillora

// The label above a field of the account dialogs: upper-cased, small, bold, secondary.
Text {
    property string label
    Layout.fillWidth: true
    Layout.topMargin: 6
    text: label.toUpperCase()
    textFormat: Text.PlainText
    font.pixelSize: 11
    font.weight: Font.Bold
    font.letterSpacing: 0.5
    color: "#64748B"
    elide: Text.ElideRight
}
