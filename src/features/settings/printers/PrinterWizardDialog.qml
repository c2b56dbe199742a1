import QtQuick
import QtQuick.Controls
import Tillora

// The printer set-up wizard opened by showPrinterWizard: a header with the step title and a close button, the
// current step, its error in red, and Back/Next. Every decision is its PrinterWizardState's.
AppPopup {
    id: dialog
    objectName: "printerWizard"

    required property PrinterWizardState state

    anchors.centerIn: Overlay.overlay
    width: Math.min(440, (parent ? parent.width : 440) - 32)
    height: Math.min(frame.implicitHeight, (parent ? parent.height : 700) - 48)
    padding: 0

    // Escape and a tap outside close it without a result.
    onAboutToHide: state.dismiss()
    Connections {
        target: dialog.state
        function onFinished() { dialog.close() }
    }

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

    contentItem: Item {
        id: frame
        implicitHeight: header.height + body.contentHeight + footer.height

        // Header: the step title and the close button.
        Item {
            id: header
            width: parent.width
            height: 60
            Label {
                objectName: "printerWizardTitle"
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.right: closeButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.state.stepTitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: AppTheme.displayFont
                font.pixelSize: 18
                font.weight: Font.Bold
                color: "#0F172A"
            }
            AbstractButton {
                id: closeButton
                objectName: "printerWizardClose"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 36; height: 36
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("common.close")
                onClicked: dialog.state.dismiss()
                background: Rectangle { radius: 10; color: closeButton.down ? "#F1F5F9" : "transparent" }
                contentItem: AppIcon { codePoint: 0xE1B2; size: 18; color: "#64748B" } // x
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: AppTheme.outline }
        }

        Flickable {
            id: body
            objectName: "printerWizardBody"
            anchors.top: header.bottom
            anchors.bottom: footer.top
            width: parent.width
            clip: true
            contentWidth: width
            contentHeight: stepColumn.height + 32
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: stepColumn
                x: 20
                y: 16
                width: body.width - 40
                spacing: 12
                Loader {
                    id: stepLoader
                    objectName: "printerWizardStep"
                    width: parent.width
                    sourceComponent: [typeStep, connectionStep, detailsStep, paperStep][dialog.state.step]
                }
                Label {
                    objectName: "printerWizardError"
                    visible: dialog.state.stepError.length > 0
                    width: parent.width
                    text: dialog.state.stepError
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: "#DC2626"
                }
            }
        }

        // Footer: two equal buttons, always enabled.
        Item {
            id: footer
            anchors.bottom: parent.bottom
            width: parent.width
            height: 72
            Rectangle { width: parent.width; height: 1; color: AppTheme.outline }
            Row {
                x: 20
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 40
                spacing: 12
                Button {
                    objectName: "printerWizardBack"
                    width: (parent.width - 12) / 2
                    height: 44
                    text: dialog.state.backLabel
                    flat: true
                    onClicked: dialog.state.back()
                    background: Rectangle {
                        radius: AppTheme.buttonRadius + 2
                        color: parent.down ? "#E2E8F0" : "#F1F5F9"
                    }
                    contentItem: Label {
                        text: parent.text
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: "#334155"
                    }
                }
                Button {
                    objectName: "printerWizardNext"
                    width: (parent.width - 12) / 2
                    height: 44
                    text: dialog.state.nextLabel
                    onClicked: dialog.state.next()
                    background: Rectangle {
                        radius: AppTheme.buttonRadius + 2
                        color: parent.down ? "#1D4ED8" : AppTheme.primary
                    }
                    contentItem: Label {
                        text: parent.text
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: "white"
                    }
                }
            }
        }
    }

    // Step 0: what the printer prints.
    Component {
        id: typeStep
        Column {
            objectName: "printerTypeStep"
            spacing: 8
            PrinterWizardOption {
                objectName: "printerRoleReceipt"
                width: parent.width
                iconCode: 0xE3D3 // receipt
                title: qsTr("printers.receiptRole")
                subtitle: qsTr("printers.typeReceiptDesc")
                selected: dialog.state.role === "receipt"
                onClicked: dialog.state.chooseRole("receipt")
            }
            PrinterWizardOption {
                objectName: "printerRoleLabel"
                width: parent.width
                iconCode: 0xE17F // tag
                title: qsTr("printers.labelRole")
                subtitle: qsTr("printers.typeLabelDesc")
                selected: dialog.state.role === "label"
                onClicked: dialog.state.chooseRole("label")
            }
        }
    }

    // Step 1: how it is reached. USB is not offered; a stored USB printer can still be edited.
    Component {
        id: connectionStep
        Column {
            objectName: "printerConnectionStep"
            spacing: 8
            Repeater {
                model: [
                    { transport: "network", title: qsTr("printers.connNetwork"), desc: qsTr("printers.connNetworkDesc") },
                    { transport: "bluetooth", title: qsTr("printers.connBluetooth"), desc: qsTr("printers.connBluetoothDesc") },
                    { transport: "system", title: qsTr("printers.connSystem"), desc: qsTr("printers.connSystemDesc") }
                ]
                PrinterWizardOption {
                    objectName: "printerTransport-" + modelData.transport
                    width: parent.width
                    iconCode: PrinterIcons.transport(modelData.transport)
                    title: modelData.title
                    subtitle: modelData.desc
                    selected: dialog.state.transport === modelData.transport
                    onClicked: dialog.state.chooseTransport(modelData.transport)
                }
            }
        }
    }

    // Step 2: where it is.
    Component {
        id: detailsStep
        Item {
            objectName: "printerDetailsStep"
            implicitHeight: detailsLoader.implicitHeight
            readonly property string kind: {
                const s = dialog.state
                if (s.transport === "network")
                    return "network"
                if (s.loadingDevices)
                    return "loading"
                if (s.transport === "bluetooth" && s.btState === "needsPermission")
                    return "btPermission"
                if (s.transport === "bluetooth" && s.btState === "off")
                    return "btOff"
                return "picker"
            }
            Loader {
                id: detailsLoader
                width: parent.width
                sourceComponent: {
                    switch (parent.kind) {
                    case "network": return networkDetails
                    case "loading": return pickerLoading
                    case "btPermission": return btPermission
                    case "btOff": return btOff
                    }
                    return devicePicker
                }
            }
        }
    }
    Component {
        id: networkDetails
        PrinterNetworkDetails { state: dialog.state }
    }
    Component {
        id: pickerLoading
        Item {
            objectName: "printerPickerLoading"
            implicitHeight: 24 + 64
            AppSpinner { anchors.centerIn: parent; width: 24; height: 24; color: AppTheme.primary }
        }
    }
    Component {
        id: btPermission
        PrinterPickerNotice {
            iconCode: 0xE05C // bluetooth
            text: qsTr("printers.btPermissionNeeded")
            buttonLabel: qsTr("printers.btAllow")
            buttonAction: () => dialog.state.reloadDevices()
            settingsAction: ({ label: qsTr("printers.btOpenSettings"), action: () => dialog.state.openBluetoothSettings(true) })
        }
    }
    Component {
        id: btOff
        PrinterPickerNotice {
            iconCode: 0xE05C // bluetooth
            text: qsTr("printers.btOff")
            buttonLabel: qsTr("printers.refresh")
            buttonAction: () => dialog.state.reloadDevices()
            settingsAction: ({ label: qsTr("printers.btOpenSettings"), action: () => dialog.state.openBluetoothSettings(false) })
        }
    }
    Component {
        id: devicePicker
        PrinterDevicePicker {
            readonly property string transport: dialog.state.transport
            items: dialog.state.deviceItems
            emptyText: transport === "bluetooth" ? qsTr("printers.noDevicesBtDesc")
                     : transport === "usb" ? qsTr("printers.noDevicesUsbDesc") : qsTr("printers.noDevicesSystemDesc")
            settingsAction: transport === "bluetooth"
                            ? ({ label: qsTr("printers.btOpenSettings"), action: () => dialog.state.openBluetoothSettings(false) })
                            : null
            selectedAddress: dialog.state.selectedAddress
            verify: transport === "bluetooth" && dialog.state.selectedAddress.length > 0 ? btVerify : null
            onSelect: (address, label) => dialog.state.selectDevice(address, label)
            onRefresh: dialog.state.reloadDevices()
        }
    }
    Component {
        id: btVerify
        PrinterBtVerify { state: dialog.state }
    }

    // Step 3: paper and name.
    Component {
        id: paperStep
        Column {
            id: paper
            objectName: "printerPaperStep"
            spacing: 0
            PrinterFieldLabel { text: qsTr("printers.printerName") }
            PrinterWizardField {
                objectName: "printerNameField"
                width: paper.width
                text: dialog.state.name
                onEdited: value => dialog.state.name = value
            }
            Item { width: 1; height: 16 }
            Column {
                visible: dialog.state.role === "receipt"
                width: paper.width
                spacing: 0
                PrinterFieldLabel { text: qsTr("printers.paperWidth") }
                Row {
                    width: paper.width
                    spacing: 8
                    Repeater {
                        model: [48, 58, 80]
                        PrinterChoiceChip {
                            objectName: "printerWidth-" + modelData
                            width: (paper.width - 16) / 3
                            text: modelData + " mm"
                            selected: dialog.state.paperWidthMm === modelData
                            onClicked: dialog.state.chooseReceiptWidth(modelData)
                        }
                    }
                }
                Item { width: 1; height: 8 }
                PrinterToggleRow {
                    objectName: "printerAutoCut"
                    width: paper.width
                    title: qsTr("printers.autoCut")
                    description: qsTr("printers.autoCutDesc")
                    value: dialog.state.autoCut
                    onToggled: value => dialog.state.autoCut = value
                }
                PrinterToggleRow {
                    objectName: "printerDrawerKick"
                    width: paper.width
                    title: qsTr("printers.drawerKick")
                    description: qsTr("printers.drawerKickDesc")
                    value: dialog.state.drawerKick
                    onToggled: value => dialog.state.drawerKick = value
                }
            }
            Column {
                visible: dialog.state.role === "label"
                width: paper.width
                spacing: 0
                PrinterFieldLabel { text: qsTr("printers.labelSize") }
                Flow {
                    width: paper.width
                    spacing: 8
                    Repeater {
                        model: [[40, 30], [50, 30], [58, 40], [51, 25]]
                        PrinterChoiceChip {
                            objectName: "printerLabel-" + modelData[0] + "x" + modelData[1]
                            text: modelData[0] + "\u00D7" + modelData[1] + " mm"
                            selected: !dialog.state.labelCustom && dialog.state.paperWidthMm === modelData[0]
                                      && dialog.state.labelHeightMm === modelData[1]
                            onClicked: dialog.state.chooseLabelPreset(modelData[0], modelData[1])
                        }
                    }
                    PrinterChoiceChip {
                        objectName: "printerLabelCustom"
                        text: qsTr("printers.labelCustom")
                        selected: dialog.state.labelCustom
                        onClicked: dialog.state.chooseCustomSize()
                    }
                }
                Item { width: 1; height: dialog.state.labelCustom ? 12 : 0 }
                Row {
                    visible: dialog.state.labelCustom
                    width: paper.width
                    spacing: 8
                    PrinterWizardField {
                        objectName: "printerCustomWidth"
                        width: (paper.width - 8) / 2
                        label: qsTr("printers.widthMm")
                        inputMethodHints: Qt.ImhDigitsOnly
                        text: dialog.state.customW
                        onEdited: value => dialog.state.customW = value
                    }
                    PrinterWizardField {
                        objectName: "printerCustomHeight"
                        width: (paper.width - 8) / 2
                        label: qsTr("printers.heightMm")
                        inputMethodHints: Qt.ImhDigitsOnly
                        text: dialog.state.customH
                        onEdited: value => dialog.state.customH = value
                    }
                }
            }
        }
    }
}
