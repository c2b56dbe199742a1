import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The frame of the administration dialogs: a white dialog over a dimmed barrier, at most `maxWidth` wide and at least
// 16 clear of the window's edges, its content scrolling: the icon in blue with the title upper-cased, the subtitle,
// then the body at the dialog's width. A tap on the barrier, back or Escape closes it at any time.
AppPopup {
    id: dialog

    property int icon: 0
    property string title
    property string subtitle
    property real maxWidth: 512
    default property alias body: bodyColumn.data
    // The field that takes the keyboard when the dialog opens.
    property Item firstField: null

    readonly property real windowWidth: parent ? parent.width : 480
    readonly property real windowHeight: parent ? parent.height : 800

    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    anchors.centerIn: Overlay.overlay
    width: AdminKit.dialogWidth(windowWidth, maxWidth)
    height: Math.min(implicitHeight, windowHeight - 2 * AdminKit.edgeGap)
    padding: 24
    modal: true

    onOpened: if (firstField) firstField.forceActiveFocus()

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
    background: Rectangle { radius: 24; color: "#FFFFFF" }

    contentItem: Flickable {
        objectName: "adminDialogScroll"
        implicitHeight: content.implicitHeight
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        ColumnLayout {
            id: content
            width: parent.width
            spacing: 20

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    AppIcon { codePoint: dialog.icon; size: 20; color: "#2563EB" }
                    Label {
                        objectName: "adminDialogTitle"
                        Layout.fillWidth: true
                        text: dialog.title.toUpperCase()
                        textFormat: Text.PlainText
                        font.family: AppTheme.displayFont
                        font.pixelSize: 16
                        font.weight: Font.Black
                        font.letterSpacing: 0.5
                        color: "#0F172A"
                        elide: Text.ElideRight
                    }
                }
                Label {
                    objectName: "adminDialogSubtitle"
                    Layout.fillWidth: true
                    text: dialog.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: "#64748B"
                }
            }
            ColumnLayout {
                id: bodyColumn
                objectName: "adminDialogBody"
                Layout.fillWidth: true
                spacing: 16
            }
        }
    }
}
