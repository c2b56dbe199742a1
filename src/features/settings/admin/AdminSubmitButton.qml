import QtQuick
import QtQuick.Controls
import Tillora

// The footer's submit: 48 high on the blue gradient; when busy a small white ring stands before the label; the label
// upper-cased on one line with an ellipsis. Without an action it is inert and dimmed.
AbstractButton {
    id: button
    objectName: "adminSubmitButton"

    property string label
    property bool active: true
    property bool busy: false
    signal triggered()

    implicitHeight: 48
    opacity: active ? 1 : 0.5
    Accessible.role: Accessible.Button
    Accessible.name: label
    onClicked: if (active) triggered()

    background: Rectangle {
        radius: 14
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: button.active && button.down ? "#1D4ED8" : "#2563EB" }
            GradientStop { position: 1; color: button.active && button.down ? "#1E40AF" : "#4F46E5" }
        }
    }
    // The face: ring and label centred together, the label cut to what is left.
    contentItem: Item {
        id: face
        Row {
            anchors.centerIn: parent
            spacing: 8
            width: Math.min(implicitWidth, face.width - 16)
            AppSpinner {
                objectName: "adminSubmitSpinner"
                anchors.verticalCenter: parent.verticalCenter
                visible: button.busy
                width: 16
                height: 16
                strokeWidth: 2
                color: "#FFFFFF"
                running: button.busy
            }
            Text {
                id: labelText
                objectName: "adminSubmitLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, face.width - 16 - (button.busy ? 24 : 0))
                text: button.label.toUpperCase()
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.Black
                font.letterSpacing: 0.5
                color: "#FFFFFF"
            }
        }
    }
}
