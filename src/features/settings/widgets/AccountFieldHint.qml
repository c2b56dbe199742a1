import QtQuick
import QtQuick.Layouts
import Tillora

// The hint below a field of the account dialogs: small italic secondary text.
Text {
    property string hint
    property bool centred: false
    Layout.fillWidth: true
    text: hint
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: centred ? Text.AlignHCenter : Text.AlignLeft
    font.pixelSize: 11
    font.italic: true
    color: "#64748B"
}
