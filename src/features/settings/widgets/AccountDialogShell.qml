import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The frame of the account dialogs: a white dialog over a dimming barrier, at most 425 wide and clear of the window's
// edges, scrollable, with the icon in accent blue and the title upper-cased. A tap on the barrier closes it at any
// time, also while busy; the state then drops what its request answers for the view.
AppPopup {
    id: dialog

    required property AccountDialogState state
    property int icon: 0
    property string title
    default property alias fields: column.data
    property alias footer: footerHolder.data

    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: Overlay.overlay
    width: Math.min(425, (parent ? parent.width : 480) - 32)
    height: Math.min(implicitHeight, (parent ? parent.height : 800) - 32)
    padding: 24
    modal: true

    // The field that takes the keyboard when the dialog opens, so typing starts at once.
    property Item firstField: null

    Connections {
        target: dialog.state
        function onFinished() { dialog.close() }
    }
    onOpened: if (firstField) firstField.forceActiveFocus()
    onClosed: state.viewGone()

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
    background: Rectangle { radius: 20; color: "#FFFFFF" }

    contentItem: Flickable {
        implicitHeight: content.implicitHeight
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        ColumnLayout {
            id: content
            width: parent.width
            spacing: 16
            RowLayout {
                spacing: 10
                AppIcon { codePoint: dialog.icon; size: 20; color: AppTheme.primary }
                Label {
                    objectName: "accountDialogTitle"
                    Layout.fillWidth: true
                    text: dialog.title.toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.ExtraBold
                    font.letterSpacing: 0.5
                    color: AppTheme.onSurface
                    elide: Text.ElideRight
                }
            }
            ColumnLayout {
                id: column
                Layout.fillWidth: true
                spacing: 6
            }
            Item {
                id: footerHolder
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: childrenRect.height
            }
        }
    }
}
