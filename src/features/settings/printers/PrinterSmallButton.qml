import QtQuick
import QtQuick.Controls
import Tillora

// A small outlined button: an optional icon (a spinner while busy) and a label. Without an action, or while busy,
// a tap does nothing.
AbstractButton {
    id: button

    property int iconCode: 0
    property bool busy: false
    property var tapAction: null

    implicitWidth: row.implicitWidth + 24
    implicitHeight: 34
    Accessible.role: Accessible.Button
    Accessible.name: text
    onClicked: {
        if (!busy && typeof tapAction === "function")
            tapAction()
    }

    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: button.down ? "#E2E8F0" : "#F8FAFC"
        border.width: 1
        border.color: AppTheme.outline
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            AppSpinner {
                objectName: "smallButtonSpinner"
                visible: button.busy
                anchors.verticalCenter: parent.verticalCenter
                width: 14; height: 14
                color: AppTheme.primary
            }
            AppIcon {
                visible: !button.busy && button.iconCode > 0
                anchors.verticalCenter: parent.verticalCenter
                codePoint: button.iconCode
                size: 14
                color: "#334155"
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "#334155"
            }
        }
    }
}
