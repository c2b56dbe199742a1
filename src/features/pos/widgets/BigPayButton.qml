import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A 64-high pay button: primary (green, white text) or secondary (white with a border).
// Disabled it is drawn at 40 % opacity and ignores taps.
AbstractButton {
    id: button

    property bool primary: false
    property int iconCode: 0

    implicitHeight: 64
    implicitWidth: content.implicitWidth + 32
    opacity: enabled ? 1 : 0.4
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        radius: 14
        border.width: button.primary ? 0 : 1
        border.color: "#CBD5E1"
        // A plain fill: a gradient chosen by a binding was dropped and left the primary button
        // blank.
        color: button.primary ? (button.down ? "#15803D" : "#16A34A") : (button.down ? "#F1F5F9" : "#FFFFFF")
    }
    contentItem: Item {
        RowLayout {
            id: content
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            spacing: 8
            AppIcon {
                visible: button.iconCode > 0
                codePoint: button.iconCode
                size: 20
                color: button.primary ? "#FFFFFF" : "#0F172A"
            }
            Label {
                text: button.text
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 16
                font.weight: Font.Bold
                color: button.primary ? "#FFFFFF" : "#0F172A"
                Layout.fillWidth: true
            }
        }
    }
}
