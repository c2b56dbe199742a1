import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The customer form opened by showCustomerFormDialog: create or edit a customer. Every decision is
// its CustomerFormState's; this view shows it and hands presses back. A tap outside, Escape or
// back close it at once while nothing was typed, else ask the discard question first.
AppPopup {
    id: dialog
    objectName: "customerFormDialog"

    required property CustomerFormState state

    readonly property real hostWidth: parent ? parent.width : 420
    readonly property real hostHeight: parent ? parent.height : 800

    // Every way out goes through the state, which may ask first.
    closePolicy: Popup.NoAutoClose
    padding: 0
    // The popup covers the window and draws the card in its middle: a press beside the card lands
    // on the popup's own barrier below. (The overlay's pressed signal cannot be the barrier: it
    // fires for every press while a popup is shown, the card's buttons included, so a typed form
    // asked the discard question at each press on Save or Cancel.)
    x: 0
    y: 0
    width: hostWidth
    height: hostHeight
    background: null

    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.94; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    onOpened: form.nameField.forceActiveFocus()
    Connections {
        target: dialog.state
        function onFinished() { dialog.close() }
    }

    PageActionBinding {
        actions: ({ save: () => dialog.state.submit() })
    }

    contentItem: Item {
        focus: true
        Keys.onEscapePressed: event => {
            event.accepted = true
            dialog.state.dismiss()
        }
        Keys.onBackPressed: event => {
            event.accepted = true
            dialog.state.dismiss()
        }

        MouseArea {
            objectName: "customerFormBarrier"
            anchors.fill: parent
            onPressed: dialog.state.dismiss()
        }

        Rectangle {
            id: card
            objectName: "customerFormCard"
            anchors.centerIn: parent
            width: Math.min(420, parent.width - 32)
            height: Math.min(implicitHeight, parent.height - 32)
            color: "#FFFFFF"
            radius: 24
            implicitHeight: column.implicitHeight + 40
            clip: true

            // Presses on the card between its fields stay on the card.
            MouseArea { anchors.fill: parent }

            Flickable {
                anchors.fill: parent
                anchors.margins: 20
                contentHeight: column.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                ColumnLayout {
                    id: column
                    width: parent.width
                    spacing: 20

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        CustomerDialogIcon {
                            Layout.alignment: Qt.AlignTop
                            icon: dialog.state.isEdit ? 0xE1F9 /* pencil */ : 0xE1A2 /* user-plus */
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                objectName: "customerFormTitle"
                                Layout.fillWidth: true
                                text: dialog.state.title
                                textFormat: Text.PlainText
                                font.pixelSize: 18
                                font.weight: Font.Black
                                color: "#0F172A"
                                elide: Text.ElideRight
                            }
                            Label {
                                Layout.fillWidth: true
                                text: qsTr("customers.formDesc")
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.pixelSize: 13
                                color: "#64748B"
                            }
                        }
                        CustomerDialogClose {
                            objectName: "customerFormClose"
                            Layout.alignment: Qt.AlignTop
                            onClicked: dialog.state.requestClose()
                        }
                    }

                    CustomerDialogForm {
                        id: form
                        Layout.fillWidth: true
                        state: dialog.state
                    }
                }
            }
        }
    }
}
