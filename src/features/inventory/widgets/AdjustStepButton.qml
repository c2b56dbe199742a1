import QtQuick
import QtQuick.Controls
import Tillora

// A 44 × 44 stepper button of the amount.
Button {
    id: step

    property int glyph: 0

    implicitWidth: 44
    implicitHeight: 44
    focusPolicy: Qt.NoFocus
    background: Rectangle {
        radius: 10
        color: step.down ? "#F1F5F9" : "#FFFFFF"
        border.width: 1
        border.color: "#CBD5E1"
    }
    contentItem: Item {
        AppIcon { anchors.centerIn: parent; codePoint: step.glyph; size: 18; color: "#0F172A" }
    }
}
