import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The adjust-stock modal opened by showAdjustInventoryModal: a dialog (at most 560 wide) from a
// window width of 768, else a bottom sheet across the window with a drag handle, kept clear of
// the on-screen keyboard. Header and footer stay; the body between them scrolls. Every value
// and decision is the AdjustInventoryBodyState's; this view draws it and hands edits back.
AppPopup {
    id: modal
    objectName: "adjustInventoryModal"

    required property AdjustInventoryBodyState state

    readonly property bool asSheet: state.asSheet
    readonly property real hostWidth: parent ? parent.width : 400
    readonly property real hostHeight: parent ? parent.height : 800
    readonly property real keyboardInset: asSheet && Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0
    readonly property real maxHeight: hostHeight * 0.92

    padding: 0
    background: null
    width: asSheet ? hostWidth : Math.min(560, hostWidth - 32)
    height: Math.min(panel.implicitHeight, maxHeight - keyboardInset)
    x: asSheet ? 0 : (hostWidth - width) / 2
    y: asSheet ? hostHeight - height - keyboardInset : (hostHeight - height) / 2

    Overlay.modal: Rectangle { color: Qt.rgba(0.06, 0.09, 0.16, 0.45) }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    Connections {
        target: modal.state
        function onCloseRequested() { modal.close() }
    }

    contentItem: Rectangle {
        id: panel
        objectName: "adjustInventoryPanel"
        color: "#FFFFFF"
        radius: modal.asSheet ? 24 : 18
        clip: true
        implicitHeight: handle.height + header.implicitHeight + body.contentHeight + footer.implicitHeight + 28 + 2

        // Square bottom corners for the bottom sheet.
        Rectangle {
            visible: modal.asSheet
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // The drag handle: pulled down far enough, the sheet goes without an answer.
            Item {
                id: handle
                objectName: "adjustDragHandle"
                visible: modal.asSheet
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? 22 : 0
                height: visible ? 22 : 0
                Rectangle {
                    anchors.centerIn: parent
                    width: 40
                    height: 6
                    radius: 3
                    color: "#CBD5E1"
                }
                DragHandler {
                    target: null
                    yAxis.enabled: true
                    xAxis.enabled: false
                    onActiveChanged: {
                        if (!active && translation.y > 80)
                            modal.close()
                    }
                }
            }

            AdjustStockHeader {
                id: header
                Layout.fillWidth: true
                product: modal.state.product
                status: modal.state.headerStatus
            }
            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: "#E2E8F0" }

            Flickable {
                id: body
                objectName: "adjustBody"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredHeight: contentHeight
                contentWidth: width
                contentHeight: bodyColumn.implicitHeight + 36
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: bodyColumn
                    x: 18
                    y: 18
                    width: body.width - 36
                    spacing: 18

                    AdjustStockSection {
                        Layout.fillWidth: true
                        state: modal.state
                    }
                    AdjustStockPricingSection {
                        Layout.fillWidth: true
                        state: modal.state
                    }
                    // The reason: trimmed at save, sent only when not empty.
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        AdjustMicroLabel { text: qsTr("inventory.reasonLabel") }
                        TextField {
                            id: reason
                            objectName: "adjustReasonField"
                            Layout.fillWidth: true
                            Layout.preferredHeight: 42
                            maximumLength: 255
                            text: modal.state.reasonText
                            placeholderText: modal.state.kind === "DAMAGE" ? qsTr("inventory.damageReasonPlaceholder")
                                                                            : qsTr("inventory.correctionReasonPlaceholder")
                            onTextEdited: modal.state.typeReason(text)
                        }
                    }
                }
            }

            Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: "#E2E8F0" }
            RowLayout {
                id: footer
                Layout.fillWidth: true
                Layout.margins: 14
                Layout.leftMargin: 18
                Layout.rightMargin: 18
                spacing: 12
                AdjustStockCancelButton {
                    onClicked: modal.state.cancel()
                }
                Item { Layout.fillWidth: true }
                AdjustStockSaveButton {
                    hasChanges: modal.state.hasChanges
                    invalid: modal.state.invalid
                    saving: modal.state.saving
                    labelKey: modal.state.saveLabelKey
                    onSaveRequested: modal.state.save()
                }
            }
        }
    }
}
