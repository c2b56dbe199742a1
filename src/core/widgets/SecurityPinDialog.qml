import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The security-PIN dialog opened by showSecurityPinModal: asks for the PIN, or sets one up with the current password.
// Every rule is its SecurityPinDialogState's; this view shows it and hands typing and presses back. While the set-up
// request runs it cannot be closed in any way.
AppPopup {
    id: dialog
    objectName: "securityPinDialog"

    required property SecurityPinDialogState state

    readonly property color accent: "#2563EB"
    readonly property color danger: "#EF4444"

    closePolicy: state.busy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
    anchors.centerIn: Overlay.overlay
    width: Math.min(425 + leftPadding + rightPadding, (parent ? parent.width : 480) - 32)
    padding: 24

    // Any way of closing the state did not ask for (Escape, a tap outside) is "no PIN".
    onAboutToHide: state.dismiss()
    onOpened: pinField.forceActiveFocus()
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
    }

    contentItem: ColumnLayout {
        spacing: 0

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 48
            implicitHeight: 48
            radius: 24
            color: Qt.rgba(dialog.accent.r, dialog.accent.g, dialog.accent.b, 0.12)
            AppIcon {
                anchors.centerIn: parent
                codePoint: dialog.state.setupMode ? 0xE1FF : 0xE531 // shield-check : lock-keyhole
                size: 24
                color: dialog.accent
            }
        }
        Label {
            objectName: "securityPinTitle"
            Layout.fillWidth: true
            Layout.topMargin: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.state.setupMode ? qsTr("security.setupPinTitle") : qsTr("security.verifyPinTitle")
            font.pixelSize: 19
            font.weight: Font.ExtraBold
            color: "#0F172A"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 280
            Layout.fillWidth: true
            Layout.topMargin: 8
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: dialog.state.setupMode ? qsTr("security.setupPinDesc") : qsTr("security.verifyPinDesc")
            font.pixelSize: 14
            color: "#64748B"
        }

        TextField {
            id: pinField
            objectName: "securityPinField"
            Layout.fillWidth: true
            Layout.topMargin: 20
            implicitHeight: 52
            horizontalAlignment: TextInput.AlignHCenter
            echoMode: TextInput.Password
            passwordCharacter: "•"
            placeholderText: "••••••"
            placeholderTextColor: "#CBD5E1"
            font.pixelSize: 22
            font.letterSpacing: 8
            color: "#0F172A"
            inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            enabled: !dialog.state.busy
            focus: true
            // What is typed or pasted goes through the state, which keeps at most six digits; the field then shows
            // exactly what it kept.
            onTextEdited: {
                dialog.state.pin = text
                if (text !== dialog.state.pin)
                    text = dialog.state.pin
            }
            onAccepted: dialog.state.submit()
            background: Rectangle {
                radius: 12
                color: "#F8FAFC"
                border.width: pinField.activeFocus || dialog.state.invalid ? 2 : 1
                border.color: dialog.state.invalid ? dialog.danger
                                                   : pinField.activeFocus ? dialog.accent : "#E2E8F0"
            }
        }

        Rectangle {
            objectName: "securityPinInvalid"
            visible: dialog.state.invalid
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            implicitWidth: invalidRow.implicitWidth + 24
            implicitHeight: invalidRow.implicitHeight + 12
            radius: height / 2
            color: "#FEF2F2"
            border.width: 1
            border.color: "#FECACA"
            Row {
                id: invalidRow
                anchors.centerIn: parent
                spacing: 6
                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE077 // circle-alert
                    size: 14
                    color: dialog.danger
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("security.invalidPin")
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: "#B91C1C"
                }
            }
        }

        Label {
            visible: dialog.state.setupMode
            Layout.fillWidth: true
            Layout.topMargin: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("security.pinProtectInfo")
            font.pixelSize: 12
            font.italic: true
            color: "#64748B"
        }
        Label {
            visible: dialog.state.setupMode
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: qsTr("settings.currentPassword")
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "#334155"
        }
        TextField {
            id: passwordField
            objectName: "securityPinPassword"
            visible: dialog.state.setupMode
            Layout.fillWidth: true
            Layout.topMargin: 6
            implicitHeight: 48
            leftPadding: 14
            rightPadding: 14
            echoMode: TextInput.Password
            passwordCharacter: "•"
            placeholderText: "••••••••"
            placeholderTextColor: "#CBD5E1"
            font.pixelSize: 15
            color: "#0F172A"
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            enabled: !dialog.state.busy
            onTextEdited: dialog.state.password = text
            onAccepted: dialog.state.submit()
            background: Rectangle {
                radius: 12
                color: "#F8FAFC"
                border.width: passwordField.activeFocus ? 2 : 1
                border.color: passwordField.activeFocus ? dialog.accent : "#E2E8F0"
            }
        }
        Label {
            visible: dialog.state.setupMode
            Layout.fillWidth: true
            Layout.topMargin: 8
            wrapMode: Text.Wrap
            text: qsTr("security.pinPasswordWhy")
            font.pixelSize: 12
            font.italic: true
            color: "#64748B"
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.fillWidth: true
            Layout.topMargin: 24
            spacing: 12

            Button {
                id: cancelButton
                objectName: "securityPinCancel"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                enabled: !dialog.state.busy
                text: qsTr("common.cancel")
                font.weight: Font.Bold
                onClicked: dialog.state.cancel()
                background: Rectangle {
                    radius: 12
                    color: cancelButton.down ? "#F1F5F9" : "#FFFFFF"
                    border.width: 1
                    border.color: "#CBD5E1"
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
                id: submitButton
                objectName: "securityPinSubmit"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 48
                enabled: dialog.state.canSubmit
                text: dialog.state.setupMode ? qsTr("security.saveAndContinue") : qsTr("security.confirm")
                font.weight: Font.Bold
                onClicked: dialog.state.submit()
                background: Rectangle {
                    radius: 12
                    color: dialog.accent
                    opacity: submitButton.enabled || dialog.state.busy ? (submitButton.down ? 0.85 : 1) : 0.5
                }
                contentItem: Item {
                    implicitHeight: 20
                    Label {
                        anchors.fill: parent
                        visible: !dialog.state.busy
                        text: submitButton.text
                        font: submitButton.font
                        color: "#FFFFFF"
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    AppSpinner {
                        objectName: "securityPinSpinner"
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        visible: dialog.state.busy
                        strokeWidth: 2
                        color: "#FFFFFF"
                    }
                }
            }
        }
    }
}
