import QtQuick
import QtQuick.Layouts
import Tillora

// The invitation's e-mail: its label, the field (e-mail keyboard, no auto-correction) and the hint under it.
ColumnLayout {
    id: block
    property alias field: input
    property string text
    signal edited(string text)

    spacing: 6

    AdminFieldLabel { Layout.fillWidth: true; label: qsTr("auth.email") + " *" }
    AdminTextField {
        id: input
        objectName: "inviteEmailField"
        Layout.fillWidth: true
        placeholderText: "name@example.com"
        inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
        text: block.text
        onTextEdited: block.edited(text)
    }
    AdminFieldHint { Layout.fillWidth: true; hint: qsTr("invite.emailHint") }
}
