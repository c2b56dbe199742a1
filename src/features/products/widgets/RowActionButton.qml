import QtQuick
import QtQuick.Controls
import Tillora

// A row action of the products table: a 36 × 36 square with a 16 px icon and a tooltip.
// Hovered it takes its colour (the background at 10 %); otherwise the icon is grey.
Item {
    id: button

    property int icon: 0
    property color color: AppTheme.primary
    property string label

    signal tapped()

    width: 36
    height: 36
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: hover.hovered ? Qt.rgba(button.color.r, button.color.g, button.color.b, 0.1) : "transparent"
    }
    AppIcon {
        anchors.centerIn: parent
        codePoint: button.icon
        size: 16
        color: hover.hovered ? button.color : "#94A3B8"
    }
    HoverHandler {
        id: hover
    }
    TapHandler {
        onTapped: button.tapped()
    }
    ToolTip.visible: hover.hovered
    ToolTip.text: label
}
