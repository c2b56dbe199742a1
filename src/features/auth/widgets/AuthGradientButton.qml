import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The full-width blue button of the signed-out screens: the label in capitals, an arrow when asked for, and a
// small white ring instead of the label while busy. Dimmed while it cannot be pressed.
Button {
    id: button
    property bool busy: false
    property bool arrow: false

    Layout.fillWidth: true
    implicitHeight: 52
    opacity: enabled ? 1 : 0.6

    background: Rectangle {
        radius: 14
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: button.down ? "#1D4ED8" : "#2563EB" }
            GradientStop { position: 1; color: button.down ? "#1E40AF" : "#1D4ED8" }
        }
    }
    contentItem: Item {
        implicitHeight: 24
        BusyIndicator {
            objectName: "authButtonSpinner"
            anchors.centerIn: parent
            visible: button.busy
            running: visible
            width: 22
            height: 22
            palette.dark: "#FFFFFF"
        }
        Row {
            anchors.centerIn: parent
            visible: !button.busy
            spacing: 8
            Label {
                text: button.text.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                font.letterSpacing: 0.8
                color: "#FFFFFF"
            }
            AppIcon {
                visible: button.arrow
                anchors.verticalCenter: parent.verticalCenter
                codePoint: 0xE049 // arrow-right
                size: 16
                color: "#FFFFFF"
            }
        }
    }
}
