import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The end-aligned footer of the account dialogs: a flat cancel (absent while busy) and the filled submit (at least
// 120 wide; a white spinner while busy; half opacity and inert without an action).
RowLayout {
    id: footer
    property string cancelLabel
    property bool cancelActive: true
    property string submitLabel
    property bool submitActive: false
    property bool busy: false
    signal cancelled()
    signal submitted()

    width: parent ? parent.width : implicitWidth
    spacing: 8
    Item { Layout.fillWidth: true }
    Button {
        objectName: "accountDialogCancel"
        flat: true
        enabled: footer.cancelActive && !footer.busy
        text: footer.cancelLabel.toUpperCase()
        font.pixelSize: 12
        font.weight: Font.Bold
        onClicked: footer.cancelled()
    }
    AbstractButton {
        id: submit
        objectName: "accountDialogSubmit"
        readonly property bool active: footer.submitActive && !footer.busy
        implicitWidth: Math.max(120, submitLabel.implicitWidth + 32)
        implicitHeight: 40
        opacity: active || footer.busy ? 1 : 0.5
        Accessible.role: Accessible.Button
        Accessible.name: footer.submitLabel
        background: Rectangle { radius: AppTheme.buttonRadius + 2; color: AppTheme.primary }
        contentItem: Item {
            Text {
                id: submitLabel
                anchors.centerIn: parent
                visible: !footer.busy
                text: footer.submitLabel.toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Bold
                color: "white"
            }
            AppSpinner {
                objectName: "accountDialogSpinner"
                anchors.centerIn: parent
                visible: footer.busy
                width: 16; height: 16
                color: "white"
            }
        }
        onClicked: if (active) footer.submitted()
    }
}
