import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The one snack bar, placed by the root view in the window's overlay. It takes no input beside its
// card, which slides up from the bottom edge (at once under reduced motion) and stays until closed,
// its action is used, or another message replaces it.
//
// The card is a popup of its own, stacked above every dialog: a modal dialog swallows presses on
// plain items of the overlay, and the bar is mostly shown over one (a receipt that did not print,
// over the payment dialog), so its action could not be pressed.
Item {
    id: host
    objectName: "snackBarHost"

    readonly property real cardWidth: Math.min(560, width - 32)

    Popup {
        id: layer
        parent: host
        z: host.z
        width: host.cardWidth
        x: (host.width - width) / 2
        y: AppSnackBar.shown ? host.height - height - 16 : host.height + 8
        visible: AppSnackBar.shown || slide.running
        padding: 0
        modal: false
        dim: false
        focus: false
        closePolicy: Popup.NoAutoClose
        background: null

        Behavior on y {
            enabled: AppMotion.dialogAnimated
            NumberAnimation { id: slide; duration: AppMotion.duration(250); easing.type: Easing.OutCubic }
        }

        contentItem: Rectangle {
            id: card
            objectName: "snackBar"
            implicitHeight: row.implicitHeight + 20
            radius: 8
            color: "#1E293B"

            RowLayout {
                id: row
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 8
                spacing: 8

                Label {
                    objectName: "snackBarText"
                    text: AppSnackBar.text
                    textFormat: Text.PlainText
                    color: "white"
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    Layout.fillWidth: true
                }
                Button {
                    objectName: "snackBarAction"
                    visible: AppSnackBar.actionLabel !== ""
                    text: AppSnackBar.actionLabel
                    flat: true
                    palette.buttonText: "#93C5FD"
                    onClicked: AppSnackBar.runAction()
                }
                ToolButton {
                    objectName: "snackBarClose"
                    Accessible.name: qsTr("common.close")
                    onClicked: AppSnackBar.dismiss()
                    contentItem: AppIcon { codePoint: 0xE1B2; size: 16; color: "#CBD5E1" }
                }
            }
        }
    }
}
