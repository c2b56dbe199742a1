import QtQuick
import QtQuick.Layouts
import Tillora

// The footer of the administration dialogs: cancel and submit sharing the width. An action that is absent leaves its
// button inert: callers pass both as absent while they submit, with busy set.
RowLayout {
    id: footer
    objectName: "adminDialogFooter"

    property bool cancelActive: true
    property bool submitActive: true
    property string submitLabel
    property bool busy: false
    signal cancelled()
    signal submitted()

    spacing: 12

    AdminCancelButton {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        active: footer.cancelActive
        onTriggered: footer.cancelled()
    }
    AdminSubmitButton {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        label: footer.submitLabel
        active: footer.submitActive
        busy: footer.busy
        onTriggered: footer.submitted()
    }
}
