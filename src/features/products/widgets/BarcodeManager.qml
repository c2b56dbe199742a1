import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The barcodes of an existing product, in the edit screen's barcode section: the list with its
// star, edit, print and delete actions, and the add panel (typed or generated). It reports
// nothing to the form around it.
Column {
    id: manager
    objectName: "barcodeManager"

    property string productId
    property bool isCustomBarcode: false
    property string productName
    property real sellingPrice: 0
    readonly property alias state: barcodes

    // Opens the sticker for a code (the dialog, once it is there).
    signal printRequested(string barcode)

    spacing: 8

    // One dialog per sticker: it builds its preview once.
    Component {
        id: stickerDialog
        PrintStickerDialog {
            onClosed: destroy()
        }
    }
    onPrintRequested: code => {
        const d = stickerDialog.createObject(manager, {
            barcode: code,
            productName: manager.productName,
            priceText: ProductRowRules.money(manager.sellingPrice)
        })
        d.open()
    }

    BarcodeManagerState {
        id: barcodes
        productId: manager.productId
        isCustomBarcode: manager.isCustomBarcode
        onAdded: {
            draft.text = ""
            draftLabel.text = ""
        }
    }
    Component.onCompleted: barcodes.start()

    Row {
        spacing: 8
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("product.barcode").toUpperCase()
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.bold: true
            color: "#475569"
        }
        Rectangle {
            objectName: "barcodeCount"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(22, countText.implicitWidth + 12)
            height: 20
            radius: 10
            color: "#F1F5F9"
            Label {
                id: countText
                anchors.centerIn: parent
                text: String(barcodes.loading ? 0 : barcodes.count)
                font.pixelSize: 11
                font.bold: true
                color: "#475569"
            }
        }
    }

    AppSpinner {
        visible: barcodes.loading
        width: 24
        height: 24
    }
    Label {
        objectName: "barcodeEmpty"
        visible: !barcodes.loading && barcodes.count === 0
        text: qsTr("barcode.emptyState")
        textFormat: Text.PlainText
        color: "#94A3B8"
    }

    Repeater {
        model: barcodes.barcodes
        delegate: Rectangle {
            id: row
            required property var modelData
            readonly property bool editing: barcodes.editingId === modelData.id
            objectName: "barcodeRow_" + modelData.barcode
            width: manager.width
            height: rowContent.implicitHeight + 16
            radius: 12
            color: modelData.isPrimary ? "#EFF6FF" : "#F8FAFC"
            border.width: 1
            border.color: modelData.isPrimary ? "#BFDBFE" : "#E2E8F0"

            RowLayout {
                id: rowContent
                x: 12
                width: parent.width - 24
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                RowActionButton {
                    objectName: "barcodeStar"
                    icon: 0xE176
                    color: "#F59E0B"
                    label: qsTr("barcode.makePrimary")
                    enabled: !row.modelData.isPrimary && !barcodes.busy
                    opacity: row.modelData.isPrimary ? 1 : (enabled ? 0.8 : 0.4)
                    onTapped: barcodes.setPrimary(row.modelData.id)
                }
                ColumnLayout {
                    visible: !row.editing
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: row.modelData.barcode
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: "DejaVu Sans Mono"
                        font.pixelSize: 14
                        font.bold: true
                        color: "#0F172A"
                    }
                    Label {
                        visible: row.modelData.label.length > 0 || row.modelData.isPrimary
                        Layout.fillWidth: true
                        text: row.modelData.isPrimary ? qsTr("barcode.primary") + (row.modelData.label.length > 0 ? " · " + row.modelData.label : "")
                                                      : row.modelData.label
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: "#64748B"
                    }
                }
                RowLayout {
                    visible: row.editing
                    Layout.fillWidth: true
                    spacing: 6
                    WebFormField {
                        id: editCode
                        Layout.fillWidth: true
                        implicitHeight: 40
                        font.family: "DejaVu Sans Mono"
                        inputMethodHints: Qt.ImhPreferNumbers
                        readOnly: row.modelData.codeReadOnly
                        text: row.modelData.barcode
                    }
                    WebFormField {
                        id: editLabel
                        Layout.fillWidth: true
                        implicitHeight: 40
                        placeholderText: qsTr("barcode.labelPlaceholder")
                        text: row.modelData.label
                    }
                    Button {
                        text: qsTr("common.save")
                        enabled: !barcodes.busy
                        onClicked: barcodes.saveEdit(row.modelData.id, editCode.text, editLabel.text)
                    }
                    Button {
                        flat: true
                        text: qsTr("common.cancel")
                        onClicked: barcodes.cancelEdit()
                    }
                }
                Row {
                    visible: !row.editing
                    spacing: 4
                    RowActionButton {
                        objectName: "barcodeEdit"
                        icon: 0xE1F9
                        color: "#2563EB"
                        label: qsTr("common.edit")
                        onTapped: {
                            barcodes.startEdit(row.modelData.id)
                            if (row.modelData.codeReadOnly)
                                editLabel.forceActiveFocus()
                        }
                    }
                    RowActionButton {
                        objectName: "barcodePrint"
                        visible: row.modelData.canPrint
                        icon: 0xE141
                        color: "#0F172A"
                        label: qsTr("barcode.print")
                        onTapped: manager.printRequested(row.modelData.barcode)
                    }
                    RowActionButton {
                        objectName: "barcodeDelete"
                        visible: row.modelData.canDelete
                        icon: 0xE18D
                        color: "#EF4444"
                        label: qsTr("common.delete")
                        onTapped: barcodes.confirmDelete(row.modelData.id)
                    }
                }
            }
        }
    }

    // ---- add
    Column {
        width: manager.width
        spacing: 8
        RowLayout {
            visible: !manager.isCustomBarcode
            width: parent.width
            spacing: 6
            WebFormField {
                id: draft
                objectName: "barcodeDraft"
                Layout.fillWidth: true
                implicitHeight: 40
                font.family: "DejaVu Sans Mono"
                inputMethodHints: Qt.ImhPreferNumbers
                placeholderText: qsTr("product.barcodePlaceholder")
            }
            WebFormField {
                id: draftLabel
                Layout.preferredWidth: Math.min(180, manager.width / 3)
                implicitHeight: 40
                placeholderText: qsTr("barcode.labelPlaceholder")
            }
        }
        CheckBox {
            id: makePrimary
            visible: barcodes.count > 0
            text: qsTr("barcode.makePrimary")
        }
        RowLayout {
            width: parent.width
            spacing: 6
            Button {
                objectName: "barcodeAdd"
                visible: !manager.isCustomBarcode
                Layout.fillWidth: true
                text: qsTr("barcode.addBarcode")
                enabled: !barcodes.busy
                onClicked: barcodes.add(draft.text, draftLabel.text, makePrimary.checked, false)
            }
            Button {
                objectName: "barcodeGenerate"
                Layout.fillWidth: manager.isCustomBarcode
                text: manager.isCustomBarcode ? qsTr("barcode.generateBarcode") : ""
                Accessible.name: qsTr("barcode.generateBarcode")
                icon.width: 0
                enabled: !barcodes.busy
                contentItem: Row {
                    spacing: 6
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE412; size: 16; color: AppTheme.primary }
                    Label {
                        visible: manager.isCustomBarcode
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("barcode.generateBarcode")
                        textFormat: Text.PlainText
                        color: AppTheme.primary
                    }
                }
                onClicked: barcodes.add("", draftLabel.text, makePrimary.checked, true)
            }
        }
    }
}
