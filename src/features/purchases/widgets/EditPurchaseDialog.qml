import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The edit-purchase dialog opened by showEditPurchaseDialog: the vendor, invoice number,
// purchase date and notes of a recorded purchase. Every decision is its EditPurchaseState's;
// this view shows it and hands presses back. A tap outside, Escape or back close it without a
// result.
AppPopup {
    id: dialog
    objectName: "editPurchaseDialog"

    required property EditPurchaseState state

    readonly property real hostWidth: parent ? parent.width : 448
    readonly property real hostHeight: parent ? parent.height : 800
    readonly property color accent: AppTheme.primary

    // Every way out goes through the state.
    closePolicy: Popup.NoAutoClose
    padding: 0
    // The popup covers the window and draws the card in its middle: a press beside the card
    // lands on the barrier below.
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

    Connections {
        target: dialog.state
        function onFinished() { dialog.close() }
    }

    AppDateRangePicker {
        id: datePicker
        singleDate: true
        lastDay: dialog.state.today
        onDone: (start, end) => { if (start) dialog.state.pickDate(start) }
    }

    component BoxedField: Rectangle {
        implicitHeight: 48
        radius: 14
        color: "#F8FAFC"
        border.width: 1
        border.color: "#E2E8F0"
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
            objectName: "editPurchaseBarrier"
            anchors.fill: parent
            onPressed: dialog.state.dismiss()
        }

        Rectangle {
            id: card
            objectName: "editPurchaseCard"
            anchors.centerIn: parent
            width: Math.min(dialog.state.maxWidth, parent.width - 32)
            height: Math.min(implicitHeight, parent.height - 32)
            implicitHeight: column.implicitHeight
            color: "#FFFFFF"
            radius: 24
            clip: true

            // Presses on the card between its fields stay on the card.
            MouseArea { anchors.fill: parent }

            Flickable {
                anchors.fill: parent
                contentHeight: column.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                clip: true

                ColumnLayout {
                    id: column
                    width: parent.width
                    spacing: 0

                    // ---- header band
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: headerColumn.implicitHeight + 40
                        ColumnLayout {
                            id: headerColumn
                            x: 24
                            y: 20
                            width: parent.width - 48
                            spacing: 10
                            RowLayout {
                                spacing: 12
                                Rectangle {
                                    implicitWidth: 40
                                    implicitHeight: 40
                                    radius: 12
                                    color: Qt.rgba(dialog.accent.r, dialog.accent.g, dialog.accent.b, 0.1)
                                    AppIcon { anchors.centerIn: parent; codePoint: 0xE1F9; size: 18; color: dialog.accent } // pencil
                                }
                                Label {
                                    objectName: "editPurchaseTitle"
                                    Layout.fillWidth: true
                                    text: qsTr("purchases.editDetails")
                                    elide: Text.ElideRight
                                    font.pixelSize: 18
                                    font.weight: Font.Black
                                    color: "#0F172A"
                                }
                            }
                            Label {
                                Layout.fillWidth: true
                                text: qsTr("purchases.editDesc")
                                wrapMode: Text.Wrap
                                font.pixelSize: 13
                                color: "#64748B"
                            }
                        }
                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 1
                            color: "#F1F5F9"
                        }
                    }

                    // ---- body
                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.margins: 24
                        spacing: 0

                        PurchaseFieldLabel { Layout.fillWidth: true; caption: qsTr("purchases.vendor") }
                        VendorCombobox {
                            objectName: "editPurchaseVendor"
                            Layout.fillWidth: true
                            controller: dialog.state.vendor
                            suggestions: dialog.state.vendorNames
                            hintText: qsTr("purchases.vendorPlaceholder")
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            Layout.topMargin: 16
                            spacing: 12
                            ColumnLayout {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                spacing: 0
                                PurchaseFieldLabel { Layout.fillWidth: true; caption: qsTr("purchases.invoiceNumber") }
                                BoxedField {
                                    Layout.fillWidth: true
                                    BareTextField {
                                        objectName: "editPurchaseInvoice"
                                        anchors.fill: parent
                                        anchors.leftMargin: 14
                                        anchors.rightMargin: 14
                                        verticalAlignment: TextInput.AlignVCenter
                                        text: dialog.state.invoice.text
                                        onTextEdited: dialog.state.invoice.text = text
                                    }
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                spacing: 0
                                PurchaseFieldLabel { Layout.fillWidth: true; caption: qsTr("purchases.purchaseDate") }
                                AbstractButton {
                                    id: dateBox
                                    objectName: "editPurchaseDate"
                                    Layout.fillWidth: true
                                    implicitHeight: 48
                                    focusPolicy: Qt.NoFocus
                                    onClicked: datePicker.openDay(dialog.state.purchaseDay)
                                    background: Rectangle {
                                        radius: 14
                                        color: dateBox.pressed ? "#F1F5F9" : "#F8FAFC"
                                        border.width: 1
                                        border.color: "#E2E8F0"
                                    }
                                    contentItem: RowLayout {
                                        spacing: 8
                                        AppIcon { Layout.leftMargin: 14; codePoint: 0xE063; size: 16; color: "#64748B" } // calendar
                                        Label {
                                            objectName: "editPurchaseDateText"
                                            Layout.fillWidth: true
                                            Layout.rightMargin: 10
                                            text: dialog.state.dateLabel
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            font.pixelSize: 15
                                            color: "#0F172A"
                                        }
                                    }
                                }
                            }
                        }

                        PurchaseFieldLabel { Layout.fillWidth: true; Layout.topMargin: 16; caption: qsTr("expenses.notes") }
                        Rectangle {
                            Layout.fillWidth: true
                            radius: 14
                            color: "#F8FAFC"
                            border.width: 1
                            border.color: "#E2E8F0"
                            // Two to four lines, then the notes scroll.
                            implicitHeight: Math.min(Math.max(notes.implicitHeight, notes.lineHeight * 2),
                                                     notes.lineHeight * 4) + 24
                            TextArea {
                                id: notes
                                objectName: "editPurchaseNotes"
                                readonly property real lineHeight: fontMetrics.lineSpacing
                                anchors.fill: parent
                                anchors.margins: 12
                                padding: 0
                                background: null
                                wrapMode: TextEdit.Wrap
                                textFormat: TextEdit.PlainText
                                selectByMouse: true
                                font.pixelSize: 15
                                color: "#0F172A"
                                text: dialog.state.notes.text
                                onTextChanged: if (text !== dialog.state.notes.text) dialog.state.notes.text = text
                                FontMetrics { id: fontMetrics; font: notes.font }
                            }
                        }

                        BounceTap {
                            id: save
                            objectName: "editPurchaseSave"
                            Layout.fillWidth: true
                            Layout.topMargin: 20
                            implicitHeight: 52
                            // Taps while saving reach the state, which ignores them.
                            onTapped: dialog.state.submit()
                            Accessible.role: Accessible.Button
                            Accessible.name: qsTr("common.save")
                            Rectangle {
                                width: save.width
                                height: 52
                                radius: 16
                                gradient: Gradient {
                                    orientation: Gradient.Horizontal
                                    GradientStop { position: 0; color: "#2563EB" }
                                    GradientStop { position: 1; color: "#4F46E5" }
                                }
                                AppSpinner {
                                    objectName: "editPurchaseSpinner"
                                    visible: dialog.state.saving
                                    anchors.centerIn: parent
                                    width: 20
                                    height: 20
                                    color: "#FFFFFF"
                                }
                                Label {
                                    visible: !dialog.state.saving
                                    anchors.centerIn: parent
                                    text: qsTr("common.save")
                                    font.pixelSize: 16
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
