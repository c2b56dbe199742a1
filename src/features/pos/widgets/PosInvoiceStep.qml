import QtQuick
import QtQuick.Controls
import Tillora

// A step button of the invoice and dock steppers: a slightly raised white square with an icon.
AbstractButton {
    id: step

    property int size: 36
    property int iconCode: 0

    implicitWidth: size
    implicitHeight: size
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    background: Rectangle {
        radius: 8
        color: step.down ? "#E2E8F0" : "#FFFFFF"
        border.color: "#E2E8F0"
    }
    contentItem: AppIcon {
        codePoint: step.iconCode
        size: Math.round(step.size * 0.45)
        color: "#0F172A"
    }
}
