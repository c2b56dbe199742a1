import QtQuick
import QtQuick.Controls
import Tillora

// The add button of an administration page's header: 44 high, a blue gradient, the add icon and the label
// upper-cased in white.
AbstractButton {
    id: button
    objectName: "adminAddButton"

    property string label

    implicitHeight: 44
    implicitWidth: row.implicitWidth + 32
    scale: down ? 0.97 : 1
    Accessible.role: Accessible.Button
    Accessible.name: label

    background: Rectangle {
        radius: 14
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: button.down ? "#1D4ED8" : "#2563EB" }
            GradientStop { position: 1; color: button.down ? "#1E40AF" : "#4F46E5" }
        }
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: 0xE13D // plus
                size: 16
                color: "#FFFFFF"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Black
                font.letterSpacing: 0.5
                color: "#FFFFFF"
            }
        }
    }
}
