import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The supplier of the new-purchase form: an empty trigger, or a card for the chosen name; both
// open the supplier picker, whose choice is written into `controller`. It keeps no state: it
// follows the controller and the lists the screen hands in.
Item {
    id: field
    objectName: "supplierField"

    property alias controller: fieldModel.controller
    property alias suppliers: fieldModel.suppliers
    property alias vendorNames: fieldModel.vendorNames
    property alias matchedSupplier: fieldModel.matchedSupplier

    readonly property bool wide: Window.width >= AppTheme.sheetDialogFrom
    readonly property color statusColor: fieldModel.owes ? "#D97706" : "#059669"

    implicitHeight: fieldModel.isEmpty ? 56 : card.implicitHeight
    implicitWidth: 320

    SupplierFieldModel { id: fieldModel }

    AbstractButton {
        id: trigger
        objectName: "supplierTrigger"
        visible: fieldModel.isEmpty
        anchors.fill: parent
        Accessible.name: qsTr("purchases.chooseSupplier")
        onClicked: fieldModel.openPicker(field)

        background: Rectangle {
            radius: 16
            color: trigger.pressed ? "#F1F5F9" : "#F8FAFC"
            border.width: 1
            border.color: "#E2E8F0"
        }
        contentItem: RowLayout {
            spacing: 12
            AppIcon {
                Layout.leftMargin: 16
                codePoint: 0xE3E4 // store
                size: 20
                color: "#64748B"
            }
            Label {
                Layout.fillWidth: true
                text: qsTr("purchases.chooseSupplier")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                color: "#94A3B8"
            }
            AppIcon {
                Layout.rightMargin: 16
                codePoint: 0xE06D // chevron-down
                size: 18
                color: "#94A3B8"
            }
        }
    }

    Rectangle {
        id: card
        objectName: "supplierCard"
        visible: !fieldModel.isEmpty
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: cardRow.implicitHeight + 20
        radius: 16
        color: "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"

        RowLayout {
            id: cardRow
            anchors.fill: parent
            anchors.margins: 10
            spacing: 10

            AbstractButton {
                id: nameButton
                objectName: "supplierChange"
                Layout.fillWidth: true
                implicitHeight: nameRow.implicitHeight
                ToolTip.visible: hovered
                ToolTip.text: qsTr("purchases.changeSupplier")
                onClicked: fieldModel.openPicker(field)
                background: null
                contentItem: RowLayout {
                    id: nameRow
                    spacing: 12
                    SupplierInitial {
                        initial: fieldModel.initial
                        owed: fieldModel.owes
                        size: 40
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            objectName: "supplierName"
                            Layout.fillWidth: true
                            text: fieldModel.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            color: "#0F172A"
                        }
                        RowLayout {
                            spacing: 8
                            Label {
                                objectName: "supplierNewTag"
                                visible: !fieldModel.matched
                                text: qsTr("purchases.newSupplierTag")
                                textFormat: Text.PlainText
                                leftPadding: 6
                                rightPadding: 6
                                topPadding: 2
                                bottomPadding: 2
                                font.pixelSize: 11
                                font.weight: Font.Bold
                                color: AppTheme.primary
                                background: Rectangle {
                                    radius: 6
                                    color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1)
                                }
                            }
                            Label {
                                objectName: "supplierDetail"
                                visible: fieldModel.matched
                                text: fieldModel.detailText
                                textFormat: Text.PlainText
                                LayoutMirroring.enabled: false
                                horizontalAlignment: fieldModel.detailIsPhone ? Text.AlignLeft : Text.AlignAuto
                                font.pixelSize: 12
                                color: "#64748B"
                            }
                            Label {
                                objectName: "supplierBalanceInline"
                                visible: fieldModel.matched && !field.wide
                                text: fieldModel.balanceText
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                font.weight: Font.Bold
                                color: field.statusColor
                            }
                        }
                    }
                }
            }

            AbstractButton {
                id: chip
                objectName: "supplierBalanceChip"
                visible: fieldModel.matched && field.wide
                implicitHeight: 32
                implicitWidth: chipRow.implicitWidth + 20
                onClicked: fieldModel.openSupplierPage(field)
                background: Rectangle {
                    radius: 16
                    color: Qt.rgba(field.statusColor.r, field.statusColor.g, field.statusColor.b, 0.1)
                }
                contentItem: Row {
                    id: chipRow
                    leftPadding: 10
                    spacing: 6
                    AppIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: fieldModel.owes ? 0xE077 : 0xE226 // circle-alert, circle-check
                        size: 14
                        color: field.statusColor
                    }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: fieldModel.balanceText
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: Font.Bold
                        color: field.statusColor
                    }
                }
            }

            AbstractButton {
                id: clearButton
                objectName: "supplierClear"
                implicitWidth: 32
                implicitHeight: 32
                ToolTip.visible: hovered
                ToolTip.text: qsTr("purchases.selectNone")
                Accessible.name: qsTr("purchases.selectNone")
                onClicked: fieldModel.clear()
                background: Rectangle { radius: 16; color: clearButton.pressed ? "#F1F5F9" : "transparent" }
                contentItem: AppIcon { codePoint: 0xE1B2; size: 16; color: "#94A3B8" } // x
            }
        }
    }
}
