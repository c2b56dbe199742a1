import QtQuick
import QtQuick.Controls
import Tillora

// One half of the active/disabled pair: 44 high, icon and label upper-cased, centred. Chosen: in its colour on a light
// tint of it; not chosen: grey on a pale background, dimmed. A tap always reports, also on the chosen one.
AbstractButton {
    id: button

    property string label
    property int iconCode: 0
    property color tone: "#059669"
    property bool selected: false

    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.checked: selected
    opacity: selected ? 1 : 0.6

    background: Rectangle {
        radius: 12
        color: button.selected ? Qt.rgba(button.tone.r, button.tone.g, button.tone.b, 0.1) : "#F1F5F9"
        border.width: 1
        border.color: button.selected ? Qt.rgba(button.tone.r, button.tone.g, button.tone.b, 0.35) : "#E2E8F0"
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 8
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: button.iconCode
                size: 16
                color: button.selected ? button.tone : "#94A3B8"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.label.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: Font.Black
                font.letterSpacing: 0.5
                color: button.selected ? button.tone : "#64748B"
            }
        }
    }
}
