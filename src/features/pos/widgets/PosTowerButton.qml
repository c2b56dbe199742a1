import QtQuick
import QtQuick.Controls
import Tillora

// A square icon button of the dock's tower; its label is the tooltip and the accessible name.
AbstractButton {
    id: button

    property int iconCode: 0
    property string label: ""
    // Off while the dock menu is open: the tip would stand over the menu's last row.
    property bool tipAllowed: true

    implicitWidth: 48
    implicitHeight: 44
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: label
    ToolTip.visible: hovered && tipAllowed
    ToolTip.text: label
    ToolTip.delay: 400
    background: Rectangle {
        radius: 10
        color: button.down ? "#E2E8F0" : (button.hovered ? "#F1F5F9" : "transparent")
    }
    contentItem: AppIcon {
        codePoint: button.iconCode
        size: 20
        color: "#334155"
    }
}
