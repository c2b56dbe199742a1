import QtQuick
import QtQuick.Controls
import Tillora

// Switches the discount between an amount and a percentage: a percent sign, highlighted, in
// percent mode; a banknote in amount mode.
ToolButton {
    id: toggle
    objectName: "discountModeToggle"

    property bool percentMode: false

    implicitWidth: 32
    implicitHeight: 32
    focusPolicy: Qt.NoFocus
    Accessible.name: percentMode ? qsTr("pos.discountPercent") : qsTr("pos.discount")
    background: Rectangle {
        radius: 8
        color: toggle.percentMode ? "#DBEAFE" : (toggle.down ? "#E2E8F0" : "#F1F5F9")
        border.color: toggle.percentMode ? "#2563EB" : "#E2E8F0"
    }
    contentItem: AppIcon {
        codePoint: toggle.percentMode ? 0xE132 : 0xE052 // percent, banknote
        size: 16
        color: toggle.percentMode ? "#2563EB" : "#475569"
    }
}
