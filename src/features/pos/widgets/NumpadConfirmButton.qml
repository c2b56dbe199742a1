import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The full-width confirm button of the numpad sheets: an icon and the label; a tap only while
// enabled; drawn muted when not.
Button {
    id: button

    property bool busy: false
    property int iconCode: 0xE06C // check

    Layout.fillWidth: true
    implicitHeight: 52
    focusPolicy: Qt.NoFocus
    opacity: enabled ? 1 : 0.5
    background: Rectangle {
        radius: 14
        color: button.enabled ? (button.down ? "#1D4ED8" : "#2563EB") : "#CBD5E1"
    }
    contentItem: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppSpinner {
            visible: button.busy
            color: "#FFFFFF"
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
        }
        AppIcon {
            visible: !button.busy
            codePoint: button.iconCode
            size: 18
            color: "#FFFFFF"
        }
        Label {
            text: button.text
            color: "#FFFFFF"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Layout.maximumWidth: button.width - 64
        }
        Item { Layout.fillWidth: true }
    }
}
