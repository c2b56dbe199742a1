import QtQuick
import QtQuick.Controls
import Tillora

// The eye at the end of a password field: shows or hides the password.
ToolButton {
    id: eye
    property bool shown: false

    implicitWidth: 36
    implicitHeight: 36
    focusPolicy: Qt.NoFocus
    Accessible.name: shown ? qsTr("common.hidePassword") : qsTr("common.showPassword")
    ToolTip.visible: hovered
    ToolTip.text: Accessible.name
    contentItem: AppIcon {
        codePoint: eye.shown ? 0xE0BB : 0xE0BA // eye-off : eye
        size: 18
        color: "#64748B"
    }
    background: Item {}
}
