import QtQuick
import Tillora

// The hint under a field of the administration dialogs: small slate type.
Text {
    property string hint
    text: hint
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 11
    color: "#64748B"
}
