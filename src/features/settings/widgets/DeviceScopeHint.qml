import QtQuick
import Tillora

// Tells that the preferences above belong to this device only.
Text {
    objectName: "deviceScopeHint"
    text: qsTr("settings.deviceScopeHint")
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    font.pixelSize: 11
    color: "#94A3B8"
}
