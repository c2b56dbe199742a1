import QtQuick
import Tillora

// Sets, changes or removes the security PIN (an empty PIN removes it), confirmed with the current password.
AccountDialogShell {
    id: dialog
    objectName: "accountPinDialog"
    readonly property AccountPinDialogState pinState: state
    icon: 0xE158 // shield
    title: qsTr("security.manageSecurityPin")
    firstField: pinField

    AccountFieldLabel { label: qsTr("security.newPinLabel") }
    AccountField {
        id: pinField
        objectName: "accountPinField"
        secret: true
        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhSensitiveData
        placeholderText: qsTr("security.leaveBlankToRemove")
        text: dialog.pinState.pin
        // Every character but ASCII digits is dropped, a paste included.
        onTextEdited: { dialog.pinState.pin = text; if (text !== dialog.pinState.pin) text = dialog.pinState.pin }
    }
    AccountFieldHint { hint: qsTr("security.pinProtectInfo") }
    AccountFieldLabel { label: qsTr("settings.currentPassword") }
    AccountField {
        objectName: "accountPinPasswordField"
        secret: true
        placeholderText: "••••••••"
        text: dialog.pinState.password
        onTextEdited: dialog.pinState.password = text
    }
    AccountFieldHint { hint: qsTr("security.pinPasswordWhy") }

    footer: AccountDialogFooter {
        cancelLabel: qsTr("common.cancel")
        submitLabel: qsTr("security.savePin")
        submitActive: dialog.pinState.canSubmit
        busy: dialog.pinState.busy
        onCancelled: dialog.close()
        onSubmitted: dialog.pinState.submit()
    }
}
