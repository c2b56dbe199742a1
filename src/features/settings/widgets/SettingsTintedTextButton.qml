import QtQuick
import QtQuick.Controls
import Tillora

// A label upper-cased in its colour on a light tint of it, bordered in the colour.
AbstractButton {
    id: button

    property string label
    property color tint: AppTheme.primary

    implicitWidth: labelText.implicitWidth + 24
    implicitHeight: 32
    Accessible.role: Accessible.Button
    Accessible.name: label
    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: Qt.rgba(button.tint.r, button.tint.g, button.tint.b, button.down ? 0.18 : 0.1)
        border.width: 1
        border.color: button.tint
    }
    contentItem: Item {
        Text {
            id: labelText
            anchors.centerIn: parent
            text: button.label.toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Bold
            color: button.tint
        }
    }
}
