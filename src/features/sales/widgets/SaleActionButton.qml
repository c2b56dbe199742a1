import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A button of the sale detail: 48 high, icon and label centred. Filled: red with white content;
// otherwise transparent with a light grey outline. Busy: a small ring in place of the icon and
// the whole button dimmed. Without an action it is inert.
AbstractButton {
    id: button

    property int iconCode: 0
    property string label
    property bool filled: false
    property bool busy: false
    property var tapAction: null
    readonly property bool hasAction: typeof tapAction === "function"

    implicitHeight: 48
    enabled: hasAction
    opacity: busy ? 0.6 : 1
    focusPolicy: Qt.NoFocus
    Accessible.name: label
    onClicked: if (button.hasAction) button.tapAction()

    background: Rectangle {
        radius: 14
        color: button.filled ? (button.down ? "#B91C1C" : "#DC2626") : (button.down ? "#F1F5F9" : "transparent")
        border.width: button.filled ? 0 : 1
        border.color: "#E2E8F0"
    }
    contentItem: Item {
        RowLayout {
            anchors.centerIn: parent
            spacing: 8
            AppSpinner {
                visible: button.busy
                implicitWidth: 16
                implicitHeight: 16
                color: "#FFFFFF"
            }
            AppIcon {
                visible: !button.busy
                codePoint: button.iconCode
                size: 17
                color: button.filled ? "#FFFFFF" : "#0F172A"
            }
            Text {
                text: button.label
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.Bold
                color: button.filled ? "#FFFFFF" : "#0F172A"
            }
        }
    }
}
