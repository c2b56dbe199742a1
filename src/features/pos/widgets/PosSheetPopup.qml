import QtQuick
import QtQuick.Controls
import Tillora

// The frame of the counter's sheets (numpad, quick sale, quick expense, the checkout): from
// AppTheme.sheetDialogFrom wide a centred dialog at most `maxDialogWidth` wide with 16 of
// inset, below it a bottom sheet along the window's lower edge. The content draws on a white
// panel, all corners rounded as a dialog and only the top ones as a sheet.
AppPopup {
    id: popup

    property int maxDialogWidth: 380
    // Set by the owner: tapping outside or Escape may close it.
    property bool dismissible: true
    // A centred dialog whatever the window's width (the checkout).
    property bool alwaysDialog: false
    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0
    readonly property bool asDialog: alwaysDialog || windowWidth >= AppTheme.sheetDialogFrom

    parent: Overlay.overlay
    width: asDialog ? Math.min(maxDialogWidth, windowWidth - 32) : windowWidth
    height: Math.min(implicitHeight, windowHeight - (asDialog ? 32 : 24))
    x: asDialog ? Math.round((windowWidth - width) / 2) : 0
    y: asDialog ? Math.round((windowHeight - height) / 2) : windowHeight - height
    padding: 20
    closePolicy: dismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose

    Overlay.modal: Rectangle { color: "#660F172A" }

    background: Rectangle {
        color: "#FFFFFF"
        radius: 20
        // A sheet keeps its lower corners square.
        Rectangle {
            visible: !popup.asDialog
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: parent.radius
            color: parent.color
        }
    }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: popup.asDialog ? 0.94 : 1; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }
}
