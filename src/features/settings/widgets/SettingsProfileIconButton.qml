import QtQuick
import QtQuick.Controls
import Tillora

// A small square button tinted with the card's accent, the icon in that colour.
AbstractButton {
    id: button

    property int iconCode: 0xE1F9 // pencil
    property color tint: AppTheme.primary

    implicitWidth: 32
    implicitHeight: 32
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("common.edit")
    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: Qt.rgba(button.tint.r, button.tint.g, button.tint.b, button.down ? 0.2 : 0.1)
    }
    contentItem: Item {
        AppIcon { anchors.centerIn: parent; codePoint: button.iconCode; size: 16; color: button.tint }
    }
}
