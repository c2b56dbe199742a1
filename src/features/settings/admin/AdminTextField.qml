import QtQuick
import QtQuick.Controls
import Tillora

// Every text field of the administration dialogs: dense, filled with a faint slate, the hint in faded slate, a light
// grey outline that turns blue on focus, no label inside (the AdminFieldLabel stands above); the input regular-sized
// and dark.
TextField {
    id: field

    implicitHeight: 44
    leftPadding: 14
    rightPadding: 14
    font.pixelSize: 14
    color: "#0F172A"
    placeholderTextColor: "#94A3B8"
    selectByMouse: true

    background: Rectangle {
        radius: 12
        color: "#F8FAFC"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? "#2563EB" : "#E2E8F0"
    }
}
