import QtQuick
import Tillora

// The two-step e-mail change: the new address and the current password, then the code sent to that address.
AccountDialogShell {
    id: dialog
    objectName: "changeEmailDialog"
    readonly property ChangeEmailDialogState change: state
    readonly property bool verifying: change.step === 2
    icon: 0xE19F // user
    title: verifying ? qsTr("settings.verifyOtp") : qsTr("settings.changeEmail")
    firstField: emailField
    // Each step starts with the keyboard in its first field.
    onVerifyingChanged: (verifying ? codeField : emailField).forceActiveFocus()

    AccountFieldLabel { visible: !dialog.verifying; label: qsTr("settings.newEmail") }
    AccountField {
        id: emailField
        objectName: "emailField"
        visible: !dialog.verifying
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        text: dialog.change.email
        onTextEdited: dialog.change.email = text
    }
    AccountFieldLabel { visible: !dialog.verifying; label: qsTr("settings.currentPassword") }
    AccountField {
        objectName: "emailPasswordField"
        visible: !dialog.verifying
        secret: true
        text: dialog.change.password
        onTextEdited: dialog.change.password = text
    }
    AccountFieldHint { visible: !dialog.verifying; hint: qsTr("settings.currentPasswordWhy") }

    AccountFieldLabel { visible: dialog.verifying; label: qsTr("auth.otpLabel") }
    AccountField {
        id: codeField
        objectName: "emailCodeField"
        visible: dialog.verifying
        inputMethodHints: Qt.ImhDigitsOnly
        horizontalAlignment: TextInput.AlignHCenter
        font.letterSpacing: 8
        placeholderText: "123456"
        text: dialog.change.code
        onTextEdited: dialog.change.code = text
    }
    AccountFieldHint {
        objectName: "emailSentTo"
        visible: dialog.verifying
        centred: true
        hint: dialog.change.sentTo
    }

    footer: AccountDialogFooter {
        cancelLabel: dialog.verifying ? qsTr("common.back") : qsTr("common.cancel")
        submitLabel: dialog.verifying ? qsTr("common.verify") : qsTr("common.continue")
        submitActive: dialog.change.canSubmit
        busy: dialog.change.busy
        onCancelled: dialog.verifying ? dialog.change.back() : dialog.close()
        onSubmitted: dialog.change.submit()
    }
}
