import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The barcodes of an existing product, in the edit screen's barcode section: the count header,
// the list with its star, print, edit and delete actions, and the add buttons that open the
// add panel (typed, scanned or generated). It reports nothing to the form around it.
Column {
    id: manager
    objectName: "barcodeManager"

    property string productId
    property bool isCustomBarcode: false
    property string productName
    property real sellingPrice: 0
    readonly property alias state: barcodes

    // The add panel; a custom-barcode product only ever generates.
    property bool adding: false
    property bool generate: false
    property bool makePrimary: false
    readonly property bool generateMode: isCustomBarcode || generate
    // Who gets the next scanned code: "draft", or the id of the row being edited.
    property string scanTarget

    // Opens the sticker for a code.
    signal printRequested(string barcode)
    signal editScanned(string code)

    spacing: 12

    function beginAdd() { adding = true; generate = false; makePrimary = false }
    function beginGenerate() { adding = true; generate = true; makePrimary = false }
    function beginScanAdd() { adding = true; generate = false; openScanner("draft") }
    function resetDraft() {
        draft.text = ""
        draftLabel.text = ""
        makePrimary = false
        adding = false
        generate = false
    }
    function openScanner(target) {
        scanTarget = target
        scanSheet.open()
    }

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
        onAdded: manager.resetDraft()
    }
    Component.onCompleted: barcodes.start()

    BarcodeScanSheet {
        id: scanSheet
        onScanned: code => {
            if (manager.scanTarget === "draft") {
                draft.text = code
                manager.adding = true
            } else if (manager.scanTarget.length > 0 && manager.scanTarget === barcodes.editingId) {
                manager.editScanned(code)
            }
        }
    }

    // A 32 × 32 row action with a tooltip; hovered while enabled it takes its colour.
    component SquareAction: Item {
        id: action
        property int iconCode: 0
        property color hoverColor: AppTheme.primary
        property string label
        signal tapped()
        width: 32
        height: 32
        opacity: enabled ? 1 : 0.4
        Accessible.role: Accessible.Button
        Accessible.name: label
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: action.enabled && actionHover.hovered
                   ? Qt.rgba(action.hoverColor.r, action.hoverColor.g, action.hoverColor.b, 0.12) : "transparent"
        }
        AppIcon {
            anchors.centerIn: parent
            codePoint: action.iconCode
            size: 16
            color: action.enabled && actionHover.hovered ? action.hoverColor : "#94A3B8"
        }
        HoverHandler { id: actionHover }
        TapHandler { enabled: action.enabled; onTapped: action.tapped() }
        ToolTip.visible: actionHover.hovered && label.length > 0
        ToolTip.text: label
    }

    // The outlined add, scan and generate buttons under the list.
    component OutlineButton: Rectangle {
        id: outline
        property int iconCode: 0
        property string label
        property string tip
        signal tapped()
        implicitWidth: label.length > 0 ? outlineRow.implicitWidth + 28 : 40
        implicitHeight: 40
        radius: 12
        color: outlineHover.hovered && enabled ? "#EEF2FF" : "#FFFFFF"
        border.width: 1
        border.color: outlineHover.hovered && enabled ? "#A5B4FC" : "#CBD5E1"
        opacity: enabled ? 1 : 0.6
        Accessible.role: Accessible.Button
        Accessible.name: label.length > 0 ? label : tip
        Row {
            id: outlineRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                codePoint: outline.iconCode
                size: 16
                color: "#4F46E5"
            }
            Label {
                visible: outline.label.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: outline.label
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.bold: true
                color: "#4F46E5"
            }
        }
        HoverHandler { id: outlineHover }
        TapHandler { enabled: outline.enabled; onTapped: outline.tapped() }
        ToolTip.visible: outlineHover.hovered && tip.length > 0
        ToolTip.text: tip
    }

    // Cancel in the add panel and the edit row: grey text on a hover tint.
    component TextAction: Rectangle {
        id: textAction
        property string label
        signal tapped()
        implicitWidth: textActionLabel.implicitWidth + 24
        implicitHeight: 36
        radius: 10
        color: textHover.hovered ? "#F1F5F9" : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: label
        Label {
            id: textActionLabel
            anchors.centerIn: parent
            text: textAction.label
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: "#64748B"
        }
        HoverHandler { id: textHover }
        TapHandler { onTapped: textAction.tapped() }
    }

    // Save and add: blue, with an icon that a spinner replaces while busy (then dimmed and inert).
    component PrimaryAction: Rectangle {
        id: primaryAction
        property int iconCode: 0xE06C // check
        property string label
        property bool busy: false
        signal tapped()
        implicitWidth: primaryRow.implicitWidth + 28
        implicitHeight: 36
        radius: 10
        color: primaryHover.hovered && !busy ? "#1D4ED8" : AppTheme.primary
        opacity: busy ? 0.6 : 1
        Accessible.role: Accessible.Button
        Accessible.name: label
        Row {
            id: primaryRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon {
                visible: !primaryAction.busy
                anchors.verticalCenter: parent.verticalCenter
                codePoint: primaryAction.iconCode
                size: 15
                color: "#FFFFFF"
            }
            AppSpinner {
                visible: primaryAction.busy
                anchors.verticalCenter: parent.verticalCenter
                color: "#FFFFFF"
                width: 15
                height: 15
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: primaryAction.label
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.bold: true
                color: "#FFFFFF"
            }
        }
        HoverHandler { id: primaryHover }
        TapHandler { enabled: !primaryAction.busy; onTapped: primaryAction.tapped() }
    }

    // A barcode input with its camera button.
    component CodeInputRow: RowLayout {
        id: codeRow
        property alias field: codeField
        signal scanTapped()
        spacing: 6
        WebFormField {
            id: codeField
            Layout.fillWidth: true
            implicitHeight: 40
            font.family: "DejaVu Sans Mono"
            inputMethodHints: Qt.ImhPreferNumbers
            placeholderText: qsTr("product.barcodePlaceholder")
        }
        Rectangle {
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            radius: 12
            color: scanTap.pressed ? "#E2E8F0" : "#F1F5F9"
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("common.scanBarcode")
            AppIcon { anchors.centerIn: parent; codePoint: 0xE535; size: 18; color: "#0F172A" }
            TapHandler { id: scanTap; onTapped: codeRow.scanTapped() }
            HoverHandler { id: scanHover }
            ToolTip.visible: scanHover.hovered
            ToolTip.text: qsTr("common.scanBarcode")
        }
    }

    // ---- count header
    RowLayout {
        width: manager.width
        spacing: 8
        Label {
            Layout.fillWidth: true
            text: qsTr("barcode.linkedBarcodes").toUpperCase()
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            font.bold: true
            font.letterSpacing: 0.6
            color: "#64748B"
        }
        Rectangle {
            objectName: "barcodeCount"
            Layout.preferredWidth: Math.max(24, countText.implicitWidth + 14)
            Layout.preferredHeight: 22
            radius: 11
            color: "#F1F5F9"
            border.width: 1
            border.color: "#E2E8F0"
            Label {
                id: countText
                anchors.centerIn: parent
                text: String(barcodes.loading ? 0 : barcodes.count)
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 11
                font.bold: true
                color: "#475569"
            }
        }
    }

    AppSpinner {
        visible: barcodes.loading
        anchors.horizontalCenter: parent.horizontalCenter
        width: 22
        height: 22
    }
    Rectangle {
        objectName: "barcodeEmpty"
        visible: !barcodes.loading && barcodes.count === 0
        width: manager.width
        height: emptyColumn.implicitHeight + 32
        radius: 12
        color: "#F8FAFC"
        border.width: 1
        border.color: "#E2E8F0"
        Column {
            id: emptyColumn
            anchors.centerIn: parent
            spacing: 8
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 40
                height: 40
                radius: 12
                color: "#F1F5F9"
                AppIcon { anchors.centerIn: parent; codePoint: 0xE533; size: 20; color: "#94A3B8" }
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("barcode.emptyState")
                textFormat: Text.PlainText
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "#64748B"
            }
        }
    }

    // A Repeater with a changing model sits in a plain Column.
    Column {
        visible: barcodes.count > 0
        width: manager.width
        spacing: 8
        Repeater {
            model: barcodes.barcodes
            delegate: Rectangle {
                id: row
                required property var modelData
                readonly property bool editing: barcodes.editingId === modelData.id
                objectName: "barcodeRow_" + modelData.barcode
                width: manager.width
                height: (editing ? editContent.implicitHeight : rowContent.implicitHeight) + 20
                radius: 12
                color: modelData.isPrimary ? "#EEF2FF" : "#FFFFFF"
                border.width: 1
                border.color: modelData.isPrimary ? "#A5B4FC" : "#E2E8F0"

                Connections {
                    target: manager
                    function onEditScanned(code) { if (row.editing) editCode.field.text = code }
                }

                RowLayout {
                    id: rowContent
                    visible: !row.editing
                    x: 10
                    width: parent.width - 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Rectangle {
                        objectName: "barcodeStar"
                        readonly property bool enabledStar: !row.modelData.isPrimary && !barcodes.busy
                        Layout.preferredWidth: 32
                        Layout.preferredHeight: 32
                        radius: 10
                        color: row.modelData.isPrimary ? "#4F46E5"
                             : (enabledStar && starHover.hovered ? "#FEF3C7" : "#F1F5F9")
                        opacity: row.modelData.isPrimary || enabledStar ? 1 : 0.5
                        Accessible.role: Accessible.Button
                        Accessible.name: row.modelData.isPrimary ? qsTr("barcode.primary") : qsTr("barcode.setPrimary")
                        AppIcon {
                            anchors.centerIn: parent
                            codePoint: 0xE176 // star
                            size: 16
                            color: row.modelData.isPrimary ? "#FFFFFF" : (starHover.hovered ? "#F59E0B" : "#94A3B8")
                        }
                        HoverHandler { id: starHover }
                        TapHandler {
                            enabled: parent.enabledStar
                            onTapped: barcodes.setPrimary(row.modelData.id)
                        }
                        ToolTip.visible: starHover.hovered
                        ToolTip.text: Accessible.name
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            Label {
                                Layout.fillWidth: implicitWidth > width
                                Layout.maximumWidth: implicitWidth
                                Layout.preferredWidth: implicitWidth
                                text: row.modelData.barcode
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: "DejaVu Sans Mono"
                                font.pixelSize: 14
                                font.bold: true
                                color: "#0F172A"
                            }
                            Rectangle {
                                objectName: "barcodePrimaryTag"
                                visible: row.modelData.isPrimary
                                Layout.preferredWidth: primaryTagText.implicitWidth + 12
                                Layout.preferredHeight: 18
                                radius: 9
                                color: "#E0E7FF"
                                Label {
                                    id: primaryTagText
                                    anchors.centerIn: parent
                                    text: qsTr("barcode.primary").toUpperCase()
                                    textFormat: Text.PlainText
                                    font.pixelSize: 10
                                    font.bold: true
                                    color: "#4338CA"
                                }
                            }
                            Item { Layout.fillWidth: true }
                        }
                        Label {
                            visible: row.modelData.label.length > 0
                            Layout.fillWidth: true
                            text: row.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: "#64748B"
                        }
                    }
                    SquareAction {
                        objectName: "barcodePrint"
                        visible: row.modelData.canPrint
                        iconCode: 0xE141 // printer
                        hoverColor: "#4F46E5"
                        label: qsTr("barcode.printSticker")
                        onTapped: manager.printRequested(row.modelData.barcode)
                    }
                    SquareAction {
                        objectName: "barcodeEdit"
                        iconCode: 0xE1F9 // pencil
                        hoverColor: "#334155"
                        label: qsTr("common.edit")
                        onTapped: {
                            barcodes.startEdit(row.modelData.id)
                            editCode.field.text = row.modelData.barcode
                            editLabel.text = row.modelData.label
                            if (row.modelData.codeReadOnly)
                                editLabel.forceActiveFocus()
                        }
                    }
                    SquareAction {
                        objectName: "barcodeDelete"
                        visible: row.modelData.canDelete
                        iconCode: 0xE18D // trash
                        hoverColor: "#EF4444"
                        label: qsTr("common.delete")
                        onTapped: barcodes.confirmDelete(row.modelData.id)
                    }
                }

                // The edit row: the code (read-only for server-made codes), the label, cancel and save.
                ColumnLayout {
                    id: editContent
                    visible: row.editing
                    x: 10
                    width: parent.width - 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Rectangle {
                        objectName: "barcodeImmutable"
                        visible: row.modelData.codeReadOnly
                        Layout.fillWidth: true
                        Layout.preferredHeight: 40
                        radius: 12
                        color: "#F1F5F9"
                        border.width: 1
                        border.color: "#E2E8F0"
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            spacing: 8
                            AppIcon { codePoint: 0xE531; size: 14; color: "#94A3B8" } // lock
                            Label {
                                Layout.fillWidth: true
                                text: row.modelData.barcode
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: "DejaVu Sans Mono"
                                font.pixelSize: 14
                                color: "#64748B"
                            }
                        }
                    }
                    CodeInputRow {
                        id: editCode
                        visible: !row.modelData.codeReadOnly
                        Layout.fillWidth: true
                        onScanTapped: manager.openScanner(row.modelData.id)
                    }
                    WebFormField {
                        id: editLabel
                        objectName: "barcodeEditLabel"
                        Layout.fillWidth: true
                        implicitHeight: 40
                        placeholderText: qsTr("barcode.labelPlaceholder")
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignRight
                        spacing: 6
                        TextAction {
                            objectName: "barcodeEditCancel"
                            label: qsTr("common.cancel")
                            onTapped: barcodes.cancelEdit()
                        }
                        PrimaryAction {
                            objectName: "barcodeEditSave"
                            label: qsTr("common.save")
                            busy: barcodes.busy
                            onTapped: barcodes.saveEdit(row.modelData.id,
                                                        row.modelData.codeReadOnly ? row.modelData.barcode : editCode.field.text,
                                                        editLabel.text)
                        }
                    }
                }
            }
        }
    }

    // ---- add buttons (panel closed)
    RowLayout {
        visible: !manager.adding
        width: manager.width
        spacing: 8
        OutlineButton {
            objectName: "barcodeAdd"
            visible: !manager.isCustomBarcode
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            iconCode: 0xE13D // plus
            label: qsTr("barcode.addBarcode")
            onTapped: manager.beginAdd()
        }
        OutlineButton {
            objectName: "barcodeScan"
            visible: !manager.isCustomBarcode
            iconCode: 0xE535 // scan-barcode
            label: manager.width >= 360 ? qsTr("barcode.scan") : ""
            tip: qsTr("barcode.scan")
            onTapped: manager.beginScanAdd()
        }
        OutlineButton {
            objectName: "barcodeGenerate"
            Layout.fillWidth: manager.isCustomBarcode
            iconCode: 0xE412 // sparkles
            label: manager.isCustomBarcode ? qsTr("barcode.generateBarcode") : ""
            tip: qsTr("barcode.generateBarcode")
            onTapped: manager.beginGenerate()
        }
    }

    // ---- add panel
    Rectangle {
        objectName: "barcodeAddPanel"
        visible: manager.adding
        width: manager.width
        height: panelColumn.implicitHeight + 24
        radius: 12
        color: "#F5F7FF"
        border.width: 1
        border.color: "#C7D2FE"

        ColumnLayout {
            id: panelColumn
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 10

            RowLayout {
                objectName: "barcodeGenerateNote"
                visible: manager.generateMode
                Layout.fillWidth: true
                spacing: 8
                AppIcon {
                    Layout.alignment: Qt.AlignTop
                    codePoint: 0xE412
                    size: 16
                    color: "#4F46E5"
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: manager.isCustomBarcode ? qsTr("barcode.autoGenerateNote") : qsTr("barcode.generateNote")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: "#475569"
                }
            }
            CodeInputRow {
                id: draftRow
                visible: !manager.generateMode
                Layout.fillWidth: true
                onScanTapped: manager.openScanner("draft")
                Component.onCompleted: draftRow.field.objectName = "barcodeDraft"
            }
            WebFormField {
                id: draftLabel
                objectName: "barcodeDraftLabel"
                Layout.fillWidth: true
                implicitHeight: 40
                placeholderText: qsTr("barcode.labelPlaceholder")
            }
            RowLayout {
                objectName: "barcodeMakePrimary"
                visible: barcodes.count > 0
                spacing: 8
                Accessible.role: Accessible.CheckBox
                Accessible.name: qsTr("barcode.makePrimary")
                Accessible.checked: manager.makePrimary
                Rectangle {
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    radius: 6
                    color: manager.makePrimary ? AppTheme.primary : "#FFFFFF"
                    border.width: 2
                    border.color: manager.makePrimary ? AppTheme.primary : "#CBD5E1"
                    AppIcon {
                        anchors.centerIn: parent
                        visible: manager.makePrimary
                        codePoint: 0xE06C
                        size: 13
                        color: "#FFFFFF"
                    }
                }
                Label {
                    text: qsTr("barcode.makePrimary")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: manager.makePrimary ? AppTheme.primary : "#334155"
                }
                TapHandler { onTapped: manager.makePrimary = !manager.makePrimary }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 6
                TextAction {
                    objectName: "barcodeAddCancel"
                    label: qsTr("common.cancel")
                    onTapped: manager.resetDraft()
                }
                PrimaryAction {
                    objectName: "barcodeAddSubmit"
                    iconCode: manager.generateMode ? 0xE412 : 0xE06C
                    label: manager.generateMode ? qsTr("barcode.generateBarcode") : qsTr("barcode.addBarcode")
                    busy: barcodes.busy
                    onTapped: barcodes.add(draft.text, draftLabel.text, manager.makePrimary, manager.generateMode)
                }
            }
        }
    }
    // The draft code field, by the name the rest of the manager uses.
    readonly property alias draft: draftRow.field
}
