import QtQuick
import QtQuick.Controls
import Tillora

// The profile screen's edit button: a square of the given size tinted in the profile accent, bordered when asked,
// holding the edit icon. Announced as "Edit".
AbstractButton {
    id: button

    property real side: 40
    property real iconSize: 18
    property bool bordered: true
    readonly property color tint: AppTheme.primary

    implicitWidth: side
    implicitHeight: side
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("common.edit")
    background: Rectangle {
        radius: Math.round(button.side * 0.28)
        color: Qt.rgba(button.tint.r, button.tint.g, button.tint.b, button.down ? 0.2 : 0.1)
        border.width: button.bordered ? 1 : 0
        border.color: Qt.rgba(button.tint.r, button.tint.g, button.tint.b, 0.35)
    }
    contentItem: Item {
        AppIcon { anchors.centerIn: parent; codePoint: 0xE1F9; size: button.iconSize; color: button.tint } // pencil
    }
}
