import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The yes/no dialog opened by showConfirmationDialog. Every decision is its ConfirmationDialogState's; this view
// shows it and hands the presses back. While the confirmed action runs it cannot be closed in any way. Built on the
// shared popup base, so the global shortcuts stay quiet while it is shown.
AppPopup {
    id: dialog
    objectName: "confirmationDialog"

    required property ConfirmationDialogState state

    closePolicy: state.busy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    anchors.centerIn: Overlay.overlay
    width: Math.min(400, (parent ? parent.width : 400) - 32)
    padding: 24

    // Any way of closing the state did not ask for (Escape, a tap outside) is a "no".
    onAboutToHide: state.dismiss()
    Connections {
        target: dialog.state
        function onFinished() { dialog.close() }
    }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.94; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    Overlay.modal: Rectangle { color: Qt.rgba(0.06, 0.09, 0.16, 0.45) }

    background: Rectangle {
        radius: 20
        color: "#FFFFFF"
        clip: true
        // A soft glow of the accent behind the top edge; decoration only.
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            y: -height / 2
            width: parent.width * 0.9
            height: width * 0.6
            radius: height / 2
            gradient: Gradient {
                GradientStop { position: 0.5; color: Qt.rgba(dialog.state.accent.r, dialog.state.accent.g, dialog.state.accent.b, 0.12) }
                GradientStop { position: 1.0; color: Qt.rgba(dialog.state.accent.r, dialog.state.accent.g, dialog.state.accent.b, 0) }
            }
        }
    }

    // Enter presses the button the keyboard is on: Cancel when Tab has put the focus there,
    // else Confirm. Each button takes it itself, so no handler between it and the content decides.
    function enterKey(event, onCancel) {
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        if ((event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
            return
        event.accepted = dialog.state.enterPressed(onCancel, event.isAutoRepeat)
    }

    contentItem: ColumnLayout {
        spacing: 0
        // Holds the keys while the dialog is open and no button has them.
        focus: true
        Keys.onPressed: event => dialog.enterKey(event, cancelButton.activeFocus)

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 64
            implicitHeight: 64
            radius: 18
            color: Qt.rgba(dialog.state.accent.r, dialog.state.accent.g, dialog.state.accent.b, 0.12)
            AppIcon {
                objectName: "confirmationIcon"
                anchors.centerIn: parent
                codePoint: dialog.state.icon
                size: 32
                color: dialog.state.accent
            }
        }
        Label {
            objectName: "confirmationTitle"
            Layout.fillWidth: true
            Layout.topMargin: 20
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: dialog.state.title
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            color: "#0F172A"
        }
        Label {
            objectName: "confirmationMessage"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 280
            Layout.fillWidth: true
            Layout.topMargin: 8
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: dialog.state.message
            font.pixelSize: 14
            lineHeight: 1.4
            color: "#64748B"
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 24
            spacing: 12

            Button {
                id: cancelButton
                objectName: "confirmationCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                enabled: !dialog.state.busy
                text: dialog.state.cancelLabel
                font.weight: Font.Bold
                onClicked: dialog.state.cancel()
                Keys.onPressed: event => dialog.enterKey(event, true)
                background: Rectangle {
                    radius: 12
                    color: cancelButton.down ? "#E2E8F0" : "#F1F5F9"
                }
                contentItem: Label {
                    text: cancelButton.text
                    font: cancelButton.font
                    color: "#334155"
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                    opacity: cancelButton.enabled ? 1 : 0.5
                }
            }
            Button {
                id: confirmButton
                objectName: "confirmationConfirm"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                enabled: !dialog.state.busy
                text: dialog.state.confirmLabel
                font.weight: Font.Bold
                onClicked: dialog.state.confirm()
                Keys.onPressed: event => dialog.enterKey(event, false)
                background: Rectangle {
                    radius: 12
                    color: dialog.state.accent
                    opacity: confirmButton.down ? 0.85 : 1
                }
                contentItem: RowLayout {
                    spacing: 8
                    BusyIndicator {
                        objectName: "confirmationSpinner"
                        visible: dialog.state.busy
                        running: visible
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        palette.dark: "#FFFFFF"
                    }
                    Label {
                        objectName: "confirmationConfirmLabel"
                        Layout.fillWidth: true
                        text: confirmButton.text
                        font: confirmButton.font
                        color: "#FFFFFF"
                        horizontalAlignment: dialog.state.busy ? Text.AlignLeft : Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
