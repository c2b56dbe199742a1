import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The receive-payment sheet opened by showReceivePaymentSheet: a centred dialog from a window
// width of AppTheme.sheetDialogFrom, else a bottom sheet. Every decision is its
// ReceivePaymentState's; this view shows it and hands presses back. While a payment runs it
// cannot be closed in any way.
AppPopup {
    id: sheet
    objectName: "receivePaymentSheet"

    required property ReceivePaymentState state

    readonly property real hostWidth: parent ? parent.width : 400
    readonly property real hostHeight: parent ? parent.height : 800
    readonly property bool wide: hostWidth >= AppTheme.sheetDialogFrom

    closePolicy: state.canClose ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.NoAutoClose
    padding: 0
    background: null
    width: wide ? Math.min(380, hostWidth - 32) : hostWidth
    height: Math.min(card.implicitHeight, hostHeight - (wide ? 32 : 0))
    x: wide ? (hostWidth - width) / 2 : 0
    y: wide ? (hostHeight - height) / 2 : hostHeight - height

    Overlay.modal: Rectangle { color: Qt.rgba(0.06, 0.09, 0.16, 0.45) }

    enter: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        enabled: AppMotion.dialogAnimated
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.InCubic }
    }

    // Any way of closing the state did not ask for (a tap outside, Escape in the picker, back).
    onAboutToHide: state.requestClose()
    onOpened: {
        if (!state.hasCustomer) {
            state.startPicker()
            search.forceActiveFocus()
        }
    }
    Connections {
        target: sheet.state
        function onFinished() { sheet.close() }
    }

    contentItem: Rectangle {
        id: card
        color: "#FFFFFF"
        radius: 24
        implicitHeight: column.implicitHeight + 40
        clip: true

        // Square bottom corners for the bottom sheet.
        Rectangle {
            visible: !sheet.wide
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }

        ColumnLayout {
            id: column
            anchors.fill: parent
            anchors.margins: 20
            spacing: 14

            // Header.
            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                ToolButton {
                    objectName: "receiveBack"
                    visible: sheet.state.showBackArrow
                    enabled: !sheet.state.busy
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("common.back")
                    contentItem: AppIcon { codePoint: 0xE048; size: 18; color: "#0F172A" } // arrow-left
                    onClicked: sheet.state.clearSelection()
                }
                Rectangle {
                    visible: !sheet.state.showBackArrow
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 12
                    color: "#ECFDF5"
                    AppIcon { anchors.centerIn: parent; codePoint: 0xE5B8; size: 20; color: "#059669" } // hand-coins
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "receiveTitle"
                        Layout.fillWidth: true
                        text: sheet.state.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 17
                        font.weight: Font.Bold
                        color: "#0F172A"
                    }
                    Label {
                        objectName: "receiveSubtitle"
                        Layout.fillWidth: true
                        text: sheet.state.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        color: "#64748B"
                    }
                }
                ToolButton {
                    objectName: "receiveClose"
                    enabled: sheet.state.canClose
                    ToolTip.visible: hovered
                    ToolTip.text: qsTr("common.close")
                    contentItem: AppIcon { codePoint: 0xE1B2; size: 18; color: "#64748B" } // x
                    onClicked: sheet.state.requestClose()
                }
            }

            // Picker.
            ColumnLayout {
                visible: !sheet.state.hasCustomer
                Layout.fillWidth: true
                spacing: 10

                TextField {
                    id: search
                    objectName: "receiveSearch"
                    Layout.fillWidth: true
                    placeholderText: qsTr("customers.search")
                    leftPadding: LayoutMirroring.enabled ? 10 : 36
                    rightPadding: LayoutMirroring.enabled ? 36 : 10
                    text: sheet.state.searchText
                    onTextEdited: sheet.state.setSearchText(text)
                    AppIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        codePoint: 0xE151 // search
                        size: 16
                        color: "#94A3B8"
                    }
                }

                Item {
                    Layout.fillWidth: true
                    implicitHeight: Math.min(320, sheet.state.pickerLoading || rows.count === 0 ? 120 : rows.contentHeight)

                    AppSpinner {
                        anchors.centerIn: parent
                        visible: sheet.state.pickerLoading
                        width: 28
                        height: 28
                    }
                    Label {
                        objectName: "receiveEmpty"
                        anchors.centerIn: parent
                        visible: !sheet.state.pickerLoading && rows.count === 0
                        text: qsTr("customers.empty_title")
                        color: "#64748B"
                    }
                    ListView {
                        id: rows
                        objectName: "receiveRows"
                        anchors.fill: parent
                        visible: !sheet.state.pickerLoading
                        clip: true
                        spacing: 6
                        model: sheet.state.pickerRows
                        delegate: ItemDelegate {
                            id: row
                            required property var modelData
                            required property int index
                            objectName: "receiveRow_" + index
                            width: ListView.view.width
                            height: 56
                            background: Rectangle {
                                radius: 14
                                color: row.down ? "#F1F5F9" : "#F8FAFC"
                                border.color: "#E2E8F0"
                            }
                            contentItem: RowLayout {
                                spacing: 12
                                Rectangle {
                                    implicitWidth: 36
                                    implicitHeight: 36
                                    radius: 18
                                    color: "#DBEAFE"
                                    Label {
                                        anchors.centerIn: parent
                                        text: row.modelData.initial
                                        textFormat: Text.PlainText
                                        font.weight: Font.Bold
                                        color: "#1D4ED8"
                                    }
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: row.modelData.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 14
                                    font.weight: Font.DemiBold
                                    color: "#0F172A"
                                }
                                Label {
                                    text: row.modelData.due
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                    font.weight: Font.Bold
                                    color: row.modelData.tone === "red" ? "#DC2626"
                                         : row.modelData.tone === "green" ? "#059669" : "#94A3B8"
                                }
                                AppIcon { codePoint: 0xE06F; size: 16; color: "#94A3B8" } // chevron-right
                            }
                            onClicked: sheet.state.selectRow(index)
                        }
                    }
                }
            }

            // Payment step.
            ColumnLayout {
                visible: sheet.state.hasCustomer
                Layout.fillWidth: true
                spacing: 12

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: amountColumn.implicitHeight + 28
                    radius: 18
                    color: "#F8FAFC"
                    border.color: "#E2E8F0"

                    ColumnLayout {
                        id: amountColumn
                        anchors.centerIn: parent
                        width: parent.width - 24
                        spacing: 8

                        Row {
                            Layout.alignment: Qt.AlignHCenter
                            spacing: 4
                            Label {
                                anchors.baseline: readout.baseline
                                text: sheet.state.currencySymbol
                                font.pixelSize: 22
                                color: "#64748B"
                            }
                            Label {
                                id: readout
                                objectName: "receiveReadout"
                                text: sheet.state.readout
                                textFormat: Text.PlainText
                                font.pixelSize: sheet.state.readoutPixelSize
                                font.weight: Font.Bold
                                color: "#0F172A"
                            }
                        }
                        Button {
                            objectName: "receiveFullDue"
                            Layout.alignment: Qt.AlignHCenter
                            visible: sheet.state.showFullDue
                            enabled: !sheet.state.busy
                            flat: true
                            text: sheet.state.fullDueLabel
                            font.pixelSize: 13
                            onClicked: sheet.state.fillFullDue()
                            background: Rectangle { radius: 12; color: "#EFF6FF"; border.color: "#BFDBFE" }
                        }
                        Label {
                            objectName: "receiveOverDue"
                            Layout.fillWidth: true
                            visible: sheet.state.overpay
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: sheet.state.overDueText
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "#DC2626"
                        }
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: sheet.state.methods
                        delegate: Button {
                            required property string modelData
                            readonly property bool lit: sheet.state.method === modelData
                            objectName: "receiveMethod_" + modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 40
                            enabled: !sheet.state.busy
                            text: sheet.state.methodLabel(modelData)
                            font.pixelSize: 12
                            font.weight: Font.Bold
                            palette.buttonText: lit ? "#FFFFFF" : "#334155"
                            background: Rectangle {
                                radius: 12
                                color: parent.lit ? "#0F172A" : "#F1F5F9"
                            }
                            onClicked: sheet.state.selectMethod(modelData)
                        }
                    }
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: 3
                    rowSpacing: 8
                    columnSpacing: 8
                    Repeater {
                        model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "BACK"]
                        delegate: Button {
                            required property string modelData
                            objectName: "receiveKey_" + modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 48
                            enabled: !sheet.state.busy
                            focusPolicy: Qt.NoFocus
                            text: modelData === "BACK" ? "" : modelData
                            font.pixelSize: 20
                            font.weight: Font.DemiBold
                            background: Rectangle { radius: 14; color: parent.down ? "#E2E8F0" : "#F8FAFC"; border.color: "#E2E8F0" }
                            AppIcon {
                                anchors.centerIn: parent
                                visible: modelData === "BACK"
                                codePoint: 0xE0AE // delete
                                size: 20
                                color: "#334155"
                            }
                            onClicked: sheet.state.handleNumpad(modelData)
                        }
                    }
                }

                Button {
                    id: confirm
                    objectName: "receiveConfirm"
                    Layout.fillWidth: true
                    implicitHeight: 52
                    enabled: sheet.state.canConfirm
                    focusPolicy: Qt.NoFocus
                    text: sheet.state.busy ? "" : sheet.state.confirmLabel
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    palette.buttonText: "#FFFFFF"
                    palette.brightText: "#FFFFFF"
                    background: Rectangle { radius: 16; color: confirm.enabled || sheet.state.busy ? "#059669" : "#A7F3D0" }
                    onClicked: sheet.state.confirm()
                    AppSpinner {
                        anchors.centerIn: parent
                        visible: sheet.state.busy
                        width: 20
                        height: 20
                        color: "#FFFFFF"
                    }
                }
            }
        }
    }
}
