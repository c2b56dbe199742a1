import QtQuick
import Tillora

// The profile dialog: the name and, optionally, a new password.
AccountDialogShell {
    id: dialog
    objectName: "editProfileDialog"
    readonly property EditProfileDialogState profile: state
    icon: 0xE1F9 // pencil
    title: qsTr("settings.editProfile")
    firstField: nameField

    AccountFieldLabel { label: qsTr("auth.name") }
    AccountField {
        id: nameField
        objectName: "profileNameField"
        text: dialog.profile.name
        onTextEdited: dialog.profile.name = text
    }
    AccountFieldLabel { label: qsTr("settings.newPassword") }
    AccountField {
        objectName: "profilePasswordField"
        secret: true
        placeholderText: "••••••••"
        text: dialog.profile.password
        onTextEdited: dialog.profile.password = text
    }
    AccountFieldHint { hint: qsTr("settings.newPasswordDesc") }

    footer: AccountDialogFooter {
        cancelLabel: qsTr("common.cancel")
        submitLabel: qsTr("settings.updateProfile")
        submitActive: dialog.profile.canSubmit
        busy: dialog.profile.busy
        onCancelled: dialog.close()
        onSubmitted: dialog.profile.submit()
    }
}
