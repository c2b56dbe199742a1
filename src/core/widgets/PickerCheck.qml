import QtQuick
import Tillora

// The round check mark of a multi-select picker row.
Rectangle {
    id: check

    property bool checked: false

    implicitWidth: 24
    implicitHeight: 24
    radius: 12
    color: checked ? AppTheme.primary : "transparent"
    border.width: 2
    border.color: checked ? AppTheme.primary : "#CBD5E1"
    Accessible.role: Accessible.CheckBox
    Accessible.checked: checked

    Behavior on color {
        ColorAnimation { duration: AppMotion.duration(120) }
    }
    Behavior on border.color {
        ColorAnimation { duration: AppMotion.duration(120) }
    }

    AppIcon {
        objectName: "pickerCheckTick"
        anchors.centerIn: parent
        codePoint: 0xE06C // check
        size: 14
        color: "#FFFFFF"
        opacity: check.checked ? 1 : 0
        Behavior on opacity {
            NumberAnimation { duration: AppMotion.duration(120) }
        }
    }
}
