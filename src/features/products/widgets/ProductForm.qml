import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The one product editor of the new-product and edit-product screens. Its ProductFormState
// (made by the screen) holds the payload, the rules and the submit; this view lays out the
// sections and hands every edit to it. The fields take their texts once, when the form is
// built: a screen that needs fresh start values makes a new state, and so a new form.
Item {
    id: form
    objectName: "productForm"

    property ProductFormState state: null
    // The edit screen's barcode manager, shown in place of the barcode field.
    property Component barcodeManager: null
    property real screenWidth: Window.window ? Window.window.width : width
    readonly property bool wide: screenWidth >= 640
    readonly property real fieldGap: wide ? 16 : 12

    implicitHeight: wide ? sections.implicitHeight + 12 + wideBar.implicitHeight
                         : sections.implicitHeight + 88

    PageActionBinding {
        actions: ({ save: () => { if (form.state && !form.state.submitting) form.state.submit() } })
    }
    DirtyFormGuard {
        isDirty: () => form.state ? form.state.isDirty() : false
    }

    Connections {
        target: form.state
        // The state cleared the barcode (auto-generate) or wrote a tax chip's rate.
        function onTextsReplaced() {
            if (barcodeField.text !== form.state.barcodeText)
                barcodeField.text = form.state.barcodeText
            if (taxField.text !== form.state.taxRateText)
                taxField.text = form.state.taxRateText
        }
    }

    Component.onCompleted: {
        if (!state)
            return
        nameField.text = state.nameText
        nameField.previous = state.nameText
        barcodeField.text = state.barcodeText
        stockField.text = state.stockText
        thresholdField.text = state.thresholdText
        taxField.text = state.taxRateText
    }

    Column {
        id: sections
        width: parent.width
        spacing: 16

        // ---- error banner
        Rectangle {
            objectName: "formError"
            visible: form.state && form.state.error.length > 0
            width: parent.width
            height: errorText.implicitHeight + 24
            radius: 12
            color: "#FEF2F2"
            border.width: 1
            border.color: "#FECACA"
            Label {
                id: errorText
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                width: parent.width - 32
                wrapMode: Text.Wrap
                text: form.state ? form.state.error : ""
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: "#DC2626"
            }
        }

        // ---- barcode
        FormSectionCard {
            objectName: "barcodeSection"
            width: parent.width
            wide: form.wide
            icon: 0xE533 // barcode
            accent: "#0F172A"
            title: qsTr("product.barcode")
            subtitle: qsTr("product.barcodesHint")
            trailing: form.state && form.state.hasCustomBarcode ? customBadge : null

            Loader {
                width: parent.width
                active: form.barcodeManager !== null
                visible: active
                sourceComponent: form.barcodeManager
            }

            Column {
                visible: form.barcodeManager === null
                width: parent.width
                spacing: 0

                FormFieldLabel {
                    width: parent.width
                    text: qsTr("product.barcode")
                    trailing: autoGenSwitch
                }
                Item {
                    width: parent.width
                    height: 48
                    WebFormField {
                        id: barcodeField
                        objectName: "barcodeField"
                        readonly property bool auto: form.state ? form.state.isCustomBarcode : false
                        anchors.left: parent.left
                        anchors.right: scanButton.visible ? scanButton.left : parent.right
                        anchors.rightMargin: scanButton.visible ? 8 : 0
                        enabled: !auto
                        font.family: "DejaVu Sans Mono"
                        inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhPreferNumbers
                        placeholderText: auto ? "—" : qsTr("product.barcodePlaceholder")
                        prefix: Component {
                            AppIcon { codePoint: 0xE533; size: 18; color: "#94A3B8" }
                        }
                        onTextEdited: form.state.setBarcodeText(text)
                    }
                    Button {
                        id: scanButton
                        objectName: "barcodeScanButton"
                        visible: form.state ? form.state.canScan && !form.state.isCustomBarcode : false
                        anchors.right: parent.right
                        width: 48
                        height: 48
                        ToolTip.visible: hovered
                        ToolTip.text: qsTr("barcode.scan")
                        Accessible.name: qsTr("barcode.scan")
                        background: Rectangle { radius: 12; color: scanButton.down ? "#E2E8F0" : "#F1F5F9" }
                        contentItem: AppIcon { codePoint: 0xE535; size: 20; color: "#0F172A" }
                        onClicked: form.state.scanBarcode()
                    }
                }
                Label {
                    topPadding: 6
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTr("product.barcodeOptionalHint")
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: "#94A3B8"
                }
            }
        }

        // ---- general
        FormSectionCard {
            objectName: "generalSection"
            width: parent.width
            wide: form.wide
            icon: 0xE129 // package
            accent: AppTheme.primary
            title: qsTr("product.generalInfo")
            subtitle: qsTr("product.sectionBasicsSubtitle")

            FormFieldLabel {
                width: parent.width
                text: qsTr("product.name")
                required: true
                trailing: Component {
                    Label {
                        objectName: "nameCounter"
                        text: form.state ? form.state.nameCounter : ""
                        textFormat: Text.PlainText
                        font.family: "DejaVu Sans Mono"
                        font.pixelSize: 11
                        color: "#94A3B8"
                    }
                }
            }
            WebFormField {
                id: nameField
                objectName: "nameField"
                property string previous
                width: parent.width
                placeholderText: qsTr("product.namePlaceholder")
                inputMethodHints: Qt.ImhNone
                onTextEdited: {
                    const kept = form.state.admitName(previous, text)
                    if (kept !== text) {
                        const at = Math.min(cursorPosition, kept.length)
                        text = kept
                        cursorPosition = at
                    }
                    previous = text
                    form.state.setNameText(text)
                }
            }
        }

        // ---- pricing
        FormSectionCard {
            objectName: "pricingSection"
            width: parent.width
            wide: form.wide
            icon: 0xE47D // circle-dollar-sign
            accent: "#2EBA7C"
            title: qsTr("product.pricing")
            subtitle: qsTr("product.sectionPricingSubtitle")
            trailing: form.state && form.state.margin ? marginChip : null

            Row {
                width: parent.width
                spacing: form.fieldGap
                Column {
                    width: (parent.width - parent.spacing) / 2
                    FormFieldLabel { width: parent.width; text: qsTr("product.costPrice"); required: true }
                    PriceInput {
                        objectName: "costInput"
                        width: parent.width
                        value: form.state ? form.state.costPrice : 0
                        onChanged: v => form.state.setCostPrice(v)
                    }
                }
                Column {
                    width: (parent.width - parent.spacing) / 2
                    FormFieldLabel { width: parent.width; text: qsTr("product.sellingPrice"); required: true }
                    PriceInput {
                        objectName: "sellingInput"
                        width: parent.width
                        highlight: true
                        value: form.state ? form.state.sellingPrice : 0
                        onChanged: v => form.state.setSellingPrice(v)
                    }
                }
            }
            Row {
                objectName: "profitLine"
                visible: form.state !== null && form.state.profitLine !== null
                topPadding: 8
                spacing: 6
                AppIcon { codePoint: 0xE191; size: 16; color: "#2EBA7C"; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    readonly property var line: form.state ? form.state.profitLine : null
                    text: line ? line.before : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: "#475569"
                }
                Label {
                    objectName: "profitAmount"
                    anchors.verticalCenter: parent.verticalCenter
                    readonly property var line: form.state ? form.state.profitLine : null
                    text: line ? line.amount : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.bold: true
                    color: "#2EBA7C"
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    readonly property var line: form.state ? form.state.profitLine : null
                    text: line ? line.after : ""
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: "#475569"
                }
            }
            Row {
                objectName: "lossLine"
                visible: form.state ? form.state.lossShown : false
                topPadding: 8
                spacing: 8
                Rectangle { width: 8; height: 8; radius: 4; color: "#EF4444"; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    text: qsTr("product.negativeMargin")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "#EF4444"
                }
            }
        }

        // ---- inventory
        FormSectionCard {
            objectName: "inventorySection"
            width: parent.width
            wide: form.wide
            icon: 0xE2CC // package-open
            accent: "#F59E0B"
            title: qsTr("product.inventoryAndStock")
            subtitle: qsTr("product.sectionStockSubtitle")

            Row {
                width: parent.width
                spacing: form.fieldGap
                Column {
                    width: (parent.width - parent.spacing) / 2
                    FormFieldLabel {
                        width: parent.width
                        text: form.state && form.state.isEdit ? qsTr("inventory.currentStock") : qsTr("product.initialStock")
                    }
                    FormNumberField {
                        id: stockField
                        objectName: "stockField"
                        visible: !(form.state && form.state.isEdit)
                        width: parent.width
                        placeholderText: "0"
                        onTextEdited: form.state.setStockText(text)
                    }
                    Rectangle {
                        objectName: "readOnlyStock"
                        visible: form.state ? form.state.isEdit : false
                        width: parent.width
                        height: 48
                        radius: 12
                        color: "#F1F5F9"
                        border.width: 1
                        border.color: "#E2E8F0"
                        Label {
                            anchors.verticalCenter: parent.verticalCenter
                            x: 16
                            width: parent.width - 32
                            elide: Text.ElideRight
                            text: form.state ? form.state.currentStockLabel : ""
                            textFormat: Text.PlainText
                            font.family: "DejaVu Sans Mono"
                            font.pixelSize: 15
                            color: "#64748B"
                        }
                    }
                    Label {
                        visible: form.state ? form.state.isEdit : false
                        topPadding: 4
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTr("product.stockReadonlyHint")
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: "#94A3B8"
                    }
                }
                Column {
                    width: (parent.width - parent.spacing) / 2
                    FormFieldLabel { width: parent.width; text: qsTr("product.lowStockThreshold") }
                    FormNumberField {
                        id: thresholdField
                        objectName: "thresholdField"
                        width: parent.width
                        decimal: false
                        placeholderText: "1"
                        onTextEdited: form.state.setThresholdText(text)
                    }
                }
            }
            Item { width: 1; height: 16 }
            FormFieldLabel { width: parent.width; text: qsTr("product.unit"); bottomPadding: 6 }
            UnitPicker {
                width: parent.width
                currentUnit: form.state ? form.state.unit : "pcs"
                onChanged: code => form.state.selectUnit(code)
            }
            Item { width: 1; height: 16; visible: looseRow.visible }
            Rectangle {
                id: looseRow
                objectName: "looseGoodRow"
                readonly property bool on: form.state ? form.state.isLooseGood : false
                visible: form.state ? form.state.looseRowShown : false
                width: parent.width
                height: looseContent.implicitHeight + 24
                radius: 12
                color: on ? "#EFF6FF" : "#F8FAFC"
                border.width: 1
                border.color: on ? AppTheme.primary : "#E2E8F0"
                Accessible.role: Accessible.CheckBox
                Accessible.name: qsTr("product.isLooseGood")
                Accessible.checked: on

                RowLayout {
                    id: looseContent
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    width: parent.width - 24
                    spacing: 12
                    Rectangle {
                        Layout.preferredWidth: 36
                        Layout.preferredHeight: 36
                        radius: 10
                        color: looseRow.on ? "#DBEAFE" : "#F1F5F9"
                        AppIcon {
                            anchors.centerIn: parent
                            codePoint: 0xE212 // scale
                            size: 18
                            color: looseRow.on ? AppTheme.primary : "#64748B"
                        }
                    }
                    Column {
                        Layout.fillWidth: true
                        Label {
                            width: parent.width
                            text: qsTr("product.isLooseGood")
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.bold: true
                            color: looseRow.on ? AppTheme.primary : "#0F172A"
                        }
                        Label {
                            objectName: "looseHint"
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: form.state ? form.state.looseHint : ""
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: "#64748B"
                        }
                    }
                    MiniTrack {
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 24
                        knob: 20
                        on: looseRow.on
                    }
                }
                TapHandler {
                    onTapped: form.state.setLooseGood(!looseRow.on)
                }
            }
        }

        // ---- tax (absent while shop tax is off)
        FormSectionCard {
            objectName: "taxSection"
            visible: form.state ? form.state.taxShown : false
            width: parent.width
            wide: form.wide
            icon: 0xE3D3 // receipt
            accent: "#7C3AED"
            title: form.state ? form.state.taxTitle : ""
            subtitle: qsTr("product.sectionTaxSubtitle")

            FormFieldLabel { width: parent.width; text: form.state ? form.state.taxRateLabel : "" }
            Flow {
                width: parent.width
                spacing: 6
                Repeater {
                    model: form.state ? form.state.taxChips : []
                    delegate: Rectangle {
                        id: taxChip
                        required property var modelData
                        required property int index
                        objectName: "taxChip_" + index
                        height: 32
                        width: taxLabel.implicitWidth + 24
                        radius: 16
                        color: modelData.selected ? "#0F172A" : "#F8FAFC"
                        border.width: modelData.selected ? 0 : 1
                        border.color: "#E2E8F0"
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.label
                        Accessible.checked: modelData.selected
                        Label {
                            id: taxLabel
                            anchors.centerIn: parent
                            text: taxChip.modelData.label
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: taxChip.modelData.selected ? "#FFFFFF" : "#64748B"
                        }
                        TapHandler {
                            onTapped: form.state.pickTaxRate(taxChip.modelData.rate)
                        }
                    }
                }
            }
            Item { width: 1; height: 8 }
            FormNumberField {
                id: taxField
                objectName: "taxField"
                width: parent.width
                placeholderText: qsTr("product.taxRateCustom")
                onTextEdited: form.state.typeTaxRate(text)
            }
        }
    }

    Component {
        id: customBadge
        Rectangle {
            objectName: "customBadge"
            height: 22
            width: badgeText.implicitWidth + 16
            radius: 11
            color: "#EDE9FE"
            Label {
                id: badgeText
                anchors.centerIn: parent
                text: qsTr("barcode.customBadge").toUpperCase()
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.bold: true
                color: "#7C3AED"
            }
        }
    }
    Component {
        id: autoGenSwitch
        Item {
            objectName: "autoGenSwitch"
            readonly property bool inert: form.state ? form.state.hasCustomBarcode : true
            readonly property bool on: form.state ? form.state.isCustomBarcode : false
            implicitWidth: autoRow.implicitWidth
            implicitHeight: autoRow.implicitHeight
            opacity: inert ? 0.5 : 1
            Accessible.role: Accessible.CheckBox
            Accessible.name: qsTr("barcode.autoGenerate")
            Accessible.checked: on
            Row {
                id: autoRow
                spacing: 6
                MiniTrack { on: parent.parent.on; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("barcode.autoGenerate").toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.bold: true
                    color: parent.parent.on ? AppTheme.primary : "#64748B"
                }
            }
            TapHandler {
                enabled: !parent.inert
                onTapped: form.state.toggleAutoGenerate(!parent.on)
            }
        }
    }
    Component {
        id: marginChip
        MarginChip { margin: form.state ? form.state.margin : ({}) }
    }

    // ---- action bar: cancel and submit from 640, else the submit over the bottom edge
    Row {
        id: wideBar
        visible: form.wide
        anchors.right: parent.right
        y: sections.implicitHeight + 12
        spacing: 8
        Button {
            objectName: "formCancel"
            flat: true
            height: 48
            text: qsTr("common.cancel")
            onClicked: form.state.cancel()
        }
        SubmitButton {
            label: form.state ? form.state.submitLabel : ""
            busy: form.state ? form.state.submitting : false
            onClicked: form.state.submit()
        }
    }
    Item {
        id: narrowBar
        visible: !form.wide
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 88
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0.0; color: Qt.rgba(0.973, 0.98, 0.988, 0) }
                GradientStop { position: 0.5; color: Qt.rgba(0.973, 0.98, 0.988, 0.95) }
                GradientStop { position: 1.0; color: AppTheme.background }
            }
        }
        SubmitButton {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            label: form.state ? form.state.submitLabel : ""
            busy: form.state ? form.state.submitting : false
            onClicked: form.state.submit()
        }
    }
}
