import QtQuick
import QtQuick.Dialogs
import Tillora

// The desktop's file dialog asking for pictures (several at once). It answers its state once and
// then closes; the opener deletes it after closed().
Item {
    id: host
    objectName: "imageFileDialog"

    required property ImageFileDialogState picker

    signal closed()

    function open() { dialog.open() }

    FileDialog {
        id: dialog
        // The host is put in the window after it is made: the dialog follows it there (it took
        // no window at creation and opened nowhere).
        parentWindow: host.Window.window
        title: qsTr("support.addPhoto")
        fileMode: FileDialog.OpenFiles
        nameFilters: [qsTr("support.photoFilter") + " (*.jpg *.jpeg *.png *.webp)"]
        onAccepted: {
            host.picker.accept(selectedFiles)
            host.closed()
        }
        onRejected: {
            host.picker.cancel()
            host.closed()
        }
    }
    Component.onDestruction: picker.viewGone()
}
