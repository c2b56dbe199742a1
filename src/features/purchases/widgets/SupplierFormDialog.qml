import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The supplier form opened by showSupplierFormDialog: add a supplier or edit one. Its
// SupplierFormState decides and saves; this view shows it and hands presses back. Escape, back
// and a tap beside the card close it without a result, also while a save runs.
AppPopup {
    id: dialog
    objectName: "supplierFormDialog"

    required property SupplierFormState state

    readonly property real hostWidth: parent ? parent.width : 448
    readonly property real hostHeight: parent ? parent.height : 800

    closePolicy: Popup.NoAutoClose
    padding: 0
    // The popup covers the window and draws the card in its middle: a press beside the card
    // lands on the popup's own barrier.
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

    onOpened: if (!dialog.state.isEdit) nameInput.forceActiveFocus()
    Connections {
        target: dialog.state
        function onFinished() { dialog.close() }
    }

    PageActionBinding {
        actions: ({ save: () => dialog.state.submit() })
    }

    component Boxed: Rectangle {
        property Item field
        property int icon: 0
        default property alias content: holder.data
        Layout.fillWidth: true
        implicitHeight: 48
        radius: 12
        color: "#F8FAFC"
        border.width: field && field.activeFocus ? 2 : 1
        border.color: field && field.activeFocus ? "#2563EB" : "#E2E8F0"
        AppIcon {
            id: boxIcon
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            codePoint: parent.icon
            size: 16
            color: "#94A3B8"
        }
        Item {
            id: holder
            anchors.fill: parent
            anchors.leftMargin: 40
            anchors.rightMargin: 14
        }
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
            objectName: "supplierFormBarrier"
            anchors.fill: parent
            onPressed: dialog.state.dismiss()
        }

        Rectangle {
            id: card
            objectName: "supplierFormCard"
            anchors.centerIn: parent
            width: Math.min(448, parent.width - 32)
            height: Math.min(implicitHeight, parent.height - 32)
            color: "#FFFFFF"
            radius: 24
            implicitHeight: column.implicitHeight + 48
            clip: true

            // Presses on the card between its fields stay on the card.
            MouseArea { anchors.fill: parent }

            Flickable {
                anchors.fill: parent
                anchors.margins: 24
                contentHeight: column.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                ColumnLayout {
                    id: column
                    width: parent.width
                    spacing: 0

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.bottomMargin: 20
                        spacing: 12
                        Rectangle {
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: 12
                            color: "#CCFBF1"
                            AppIcon {
                                anchors.centerIn: parent
                                codePoint: dialog.state.isEdit ? 0xE1F9 /* pencil */ : 0xE290 /* building */
                                size: 18
                                color: "#0F766E"
                            }
                        }
                        Label {
                            objectName: "supplierFormTitle"
                            Layout.fillWidth: true
                            text: dialog.state.title
                            textFormat: Text.PlainText
                            font.pixelSize: 18
                            font.weight: Font.Black
                            color: "#0F172A"
                            elide: Text.ElideRight
                        }
                    }

                    PurchaseFieldLabel { Layout.fillWidth: true; caption: qsTr("suppliers.name") }
                    Boxed {
                        field: nameInput
                        icon: 0xE290 // building
                        BareTextField {
                            id: nameInput
                            objectName: "supplierNameField"
                            anchors.fill: parent
                            verticalAlignment: TextInput.AlignVCenter
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            placeholderText: qsTr("purchases.vendorPlaceholder")
                            maximumLength: dialog.state.nameLimit
                            text: dialog.state.name
                            onTextEdited: dialog.state.name = text
                        }
                    }

                    PurchaseFieldLabel { Layout.fillWidth: true; Layout.topMargin: 16; caption: qsTr("suppliers.phone") }
                    Boxed {
                        field: phoneInput
                        icon: 0xE133 // phone
                        BareTextField {
                            id: phoneInput
                            objectName: "supplierPhoneField"
                            anchors.fill: parent
                            verticalAlignment: TextInput.AlignVCenter
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            placeholderText: dialog.state.phoneHint
                            maximumLength: dialog.state.phoneLimit
                            inputMethodHints: Qt.ImhDialableCharactersOnly
                            text: dialog.state.phone
                            onTextEdited: dialog.state.phone = text
                        }
                    }

                    PurchaseFieldLabel { Layout.fillWidth: true; Layout.topMargin: 16; caption: qsTr("suppliers.notes") }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: notesInput.implicitHeight + 24
                        radius: 12
                        color: "#F8FAFC"
                        border.width: notesInput.activeFocus ? 2 : 1
                        border.color: notesInput.activeFocus ? "#2563EB" : "#E2E8F0"
                        TextArea {
                            id: notesInput
                            objectName: "supplierNotesField"
                            anchors.fill: parent
                            anchors.margins: 12
                            padding: 0
                            background: null
                            wrapMode: TextEdit.Wrap
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: "#0F172A"
                            placeholderText: qsTr("suppliers.notesPlaceholder")
                            placeholderTextColor: "#94A3B8"
                            text: dialog.state.notes
                            // The state cuts at the limit; the field shows what it kept.
                            onTextChanged: if (text !== dialog.state.notes) {
                                dialog.state.notes = text
                                if (text !== dialog.state.notes)
                                    text = dialog.state.notes
                            }
                            // Two to four lines are shown; more scroll inside.
                            readonly property real lineHeight: fontMetrics.height
                            implicitHeight: Math.max(2 * lineHeight, Math.min(contentHeight, 4 * lineHeight))
                            clip: true
                            FontMetrics { id: fontMetrics; font: notesInput.font }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 24
                        spacing: 12

                        Button {
                            id: cancel
                            objectName: "supplierFormCancel"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 52
                            enabled: !dialog.state.saving
                            opacity: enabled ? 1 : 0.5
                            focusPolicy: Qt.NoFocus
                            onClicked: dialog.state.cancel()
                            background: Rectangle {
                                radius: 14
                                color: cancel.down ? "#F1F5F9" : "#FFFFFF"
                                border.width: 1
                                border.color: "#CBD5E1"
                            }
                            contentItem: Label {
                                text: qsTr("common.cancel")
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                font.weight: Font.Bold
                                color: "#334155"
                            }
                        }
                        BounceTap {
                            id: saveTap
                            objectName: "supplierFormSave"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 52
                            enabled: dialog.state.canSave
                            onTapped: dialog.state.submit()
                            Rectangle {
                                anchors.fill: parent
                                radius: 14
                                color: "#0F766E"
                                opacity: dialog.state.canSave || dialog.state.saving ? 1 : 0.5
                                AppSpinner {
                                    objectName: "supplierFormSpinner"
                                    anchors.centerIn: parent
                                    visible: dialog.state.saving
                                    color: "#FFFFFF"
                                    implicitWidth: 18
                                    implicitHeight: 18
                                }
                                Label {
                                    anchors.centerIn: parent
                                    visible: !dialog.state.saving
                                    text: qsTr("common.save")
                                    font.weight: Font.Bold
                                    color: "#FFFFFF"
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
