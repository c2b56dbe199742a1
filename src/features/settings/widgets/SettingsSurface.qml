import QtQuick
import Tillora

// A white rounded panel with a hairline border and a soft shadow around its content. The inner spacing is `insets`
// when given (>= 0), else the default of the wide flag.
Item {
    id: surface
    objectName: "settingsSurface"

    property bool wide: false
    property real insets: -1
    default property alias content: holder.data
    readonly property real inset: insets >= 0 ? insets : SettingsKit.surfaceInset(wide)

    implicitWidth: holder.childrenRect.width + 2 * inset
    implicitHeight: holder.childrenRect.height + 2 * inset

    Rectangle {
        // The soft shadow: a slightly larger, faint panel below.
        x: 0; y: 2; width: parent.width; height: parent.height
        radius: AppTheme.cardRadius + 4
        color: AppTheme.cardShadow
    }
    Rectangle {
        anchors.fill: parent
        radius: AppTheme.cardRadius + 4
        color: "white"
        border.width: 1
        border.color: AppTheme.outline
    }
    Item {
        id: holder
        x: surface.inset
        y: surface.inset
        width: Math.max(0, surface.width - 2 * surface.inset)
        height: childrenRect.height
    }
}
