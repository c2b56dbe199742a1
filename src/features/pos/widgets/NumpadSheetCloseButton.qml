import QtQuick
import QtQuick.Controls
import Tillora

// The round close button of the numpad sheets.
RoundButton {
    id: button
    implicitWidth: 36
    implicitHeight: 36
    focusPolicy: Qt.NoFocus
    Accessible.name: qsTr("common.close")
    ToolTip.visible: hovered
    ToolTip.text: qsTr("common.close")
    background: Rectangle {
        radius: width / 2
        color: button.down ? "#E2E8F0" : "#F1F5F9"
    }
    contentItem: AppIcon {
        codePoint: 0xE1B2 // x
        size: 16
        color: "#475569"
    }
}
