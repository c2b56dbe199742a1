import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/purchases/new", the stock-in form: supplier, invoice and date, the lines, the payment
// state and method, notes and save; products also come by wedge or camera scan and from the
// route (addBarcode, productId, productIds, supplier). Everything typed lives in the form state
// (PurchaseNewScreenState.provider); the screen state runs the actions. Someone who may not
// start a purchase never sees the form: the state sends them back.
Rectangle {
    id: screen
    objectName: "purchaseNewScreen"

    // Route parameters, read as the screen starts.
    property var addBarcode: null
    property var productId: null
    property var productIds: null
    property var supplier: null

    readonly property alias form: form
    readonly property PurchaseNewProvider p: form.provider
    readonly property bool wide: width >= AppTheme.sheetDialogFrom
    readonly property bool roomy: width >= AppTheme.shellNarrowBelow
    readonly property bool twoColumn: width >= AppTheme.shellWideFrom
    readonly property int padding: roomy ? 24 : 16

    color: "#F8FAFC"

    PurchaseNewScreenState {
        id: form
        view: screen
        supplier: screen.supplier ? String(screen.supplier) : ""
        addBarcode: screen.addBarcode ? String(screen.addBarcode) : ""
        productId: screen.productId ? String(screen.productId) : ""
        productIds: screen.productIds ? screen.productIds : []
        storeGeneration: AppStateProvider.storeGeneration
    }
    Component.onDestruction: form.dispose()
    // Camera scanning is for narrow windows only.
    onWideChanged: if (wide) form.closeScanner()

    PageActionBinding {
        actions: ({ save: () => form.save() })
    }
    BackInterceptor {
        // An open camera page takes the back request for itself.
        handler: () => form.handleBack()
    }
    DirtyFormGuard {
        isDirty: () => form.provider ? form.provider.isDirty : false
    }

    AppDateRangePicker {
        id: datePicker
        singleDate: true
        lastDay: form.today
        onDone: (start, end) => { if (start) form.pickDate(start) }
    }

    component Card: Rectangle {
        default property alias content: inner.data
        property string title
        property int icon: 0
        implicitHeight: inner.implicitHeight + 40
        radius: 24
        color: "#FFFFFF"
        border.width: 1
        border.color: "#EEF2F7"
        ColumnLayout {
            id: inner
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 12
        }
    }

    component CardTitle: RowLayout {
        property string text
        property int icon: 0
        spacing: 10
        Rectangle {
            visible: parent.icon !== 0
            implicitWidth: 32
            implicitHeight: 32
            radius: 10
            color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1)
            AppIcon { anchors.centerIn: parent; codePoint: parent.parent.icon; size: 16; color: AppTheme.primary }
        }
        Label {
            Layout.fillWidth: true
            text: parent.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 16
            font.weight: Font.Bold
            color: "#0F172A"
        }
    }

    component FieldBox: Rectangle {
        default property alias content: holder.data
        implicitHeight: 48
        radius: 14
        color: "#F8FAFC"
        border.width: 1
        border.color: "#E2E8F0"
        Item {
            id: holder
            anchors.fill: parent
            anchors.leftMargin: 14
            anchors.rightMargin: 14
        }
    }

    Loader {
        id: body
        objectName: "purchaseFormBody"
        anchors.fill: parent
        active: form.allowed
        sourceComponent: formBody
    }

    Component {
        id: formBody
        Flickable {
            id: scroller
            contentWidth: width
            contentHeight: page.implicitHeight + screen.padding * 2
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: page
                x: Math.max(screen.padding, (scroller.width - width) / 2)
                y: screen.padding
                width: Math.min(1280, scroller.width - screen.padding * 2)
                spacing: 24

                PageHeader {
                    Layout.fillWidth: true
                    compact: true
                    title: qsTr("purchases.add")
                    backPath: "/purchases"
                    backAction: () => form.leave(screen)
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: screen.twoColumn ? 2 : 1
                    columnSpacing: 24
                    rowSpacing: 24

                    ColumnLayout {
                        // 8 : 4 of the row beside the totals.
                        Layout.fillWidth: !screen.twoColumn
                        Layout.preferredWidth: screen.twoColumn ? (page.width - 24) * 8 / 12 : page.width
                        Layout.alignment: Qt.AlignTop
                        spacing: 24

                        // ---- vendor ----
                        Card {
                            objectName: "vendorCard"
                            Layout.fillWidth: true
                            CardTitle { Layout.fillWidth: true; text: qsTr("purchases.vendorSection"); icon: 0xE3E4 } // store
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                PurchaseFieldLabel { caption: qsTr("purchases.vendor") }
                                SupplierField {
                                    Layout.fillWidth: true
                                    controller: screen.p.vendorNameController
                                    suppliers: screen.p.suppliers
                                    vendorNames: screen.p.vendorNames
                                    matchedSupplier: screen.p.matchedSupplier
                                }
                            }
                            ColumnLayout {
                                objectName: "newSupplierHint"
                                visible: screen.p.isNewSupplier
                                Layout.fillWidth: true
                                spacing: 8
                                Label {
                                    Layout.fillWidth: true
                                    text: qsTr("purchases.newSupplier")
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: 12
                                    color: AppTheme.primary
                                }
                                FieldBox {
                                    Layout.fillWidth: true
                                    BareTextField {
                                        objectName: "vendorPhoneInput"
                                        anchors.fill: parent
                                        verticalAlignment: TextInput.AlignVCenter
                                        inputMethodHints: Qt.ImhDialableCharactersOnly
                                        maximumLength: 30
                                        placeholderText: form.phoneHint
                                        text: screen.p.vendorPhoneController.text
                                        onTextEdited: screen.p.vendorPhoneController.text = text
                                    }
                                }
                            }
                            GridLayout {
                                Layout.fillWidth: true
                                columns: screen.wide ? 2 : 1
                                columnSpacing: 12
                                rowSpacing: 12
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    spacing: 0
                                    PurchaseFieldLabel { caption: qsTr("purchases.invoiceNumber") }
                                    FieldBox {
                                        Layout.fillWidth: true
                                        BareTextField {
                                            objectName: "invoiceInput"
                                            anchors.fill: parent
                                            verticalAlignment: TextInput.AlignVCenter
                                            placeholderText: qsTr("purchases.invoicePlaceholder")
                                            text: screen.p.invoiceNumberController.text
                                            onTextEdited: screen.p.invoiceNumberController.text = text
                                        }
                                    }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    spacing: 0
                                    PurchaseFieldLabel { caption: qsTr("purchases.purchaseDate") }
                                    AbstractButton {
                                        id: dateChip
                                        objectName: "purchaseDateChip"
                                        Layout.fillWidth: true
                                        implicitHeight: 48
                                        // dateText is the raw text only when it does not read as a day:
                                        // the picker then opens on the shop's today.
                                        onClicked: datePicker.openDay(form.dateText === screen.p.purchaseDate ? form.today : screen.p.purchaseDate)
                                        background: Rectangle {
                                            radius: 14
                                            color: dateChip.pressed ? "#F1F5F9" : "#F8FAFC"
                                            border.width: 1
                                            border.color: "#E2E8F0"
                                        }
                                        contentItem: RowLayout {
                                            spacing: 8
                                            AppIcon { Layout.leftMargin: 14; codePoint: 0xE250; size: 16; color: "#64748B" } // clock
                                            Label {
                                                Layout.fillWidth: true
                                                text: form.dateText
                                                textFormat: Text.PlainText
                                                font.pixelSize: 15
                                                color: "#0F172A"
                                            }
                                        }
                                    }
                                }
                            }
                            Rectangle {
                                objectName: "duplicateInvoiceWarning"
                                visible: form.duplicateText !== ""
                                Layout.fillWidth: true
                                implicitHeight: dupColumn.implicitHeight + 24
                                radius: 14
                                color: "#FFFBEB"
                                border.width: 1
                                border.color: "#FCD34D"
                                ColumnLayout {
                                    id: dupColumn
                                    x: 12
                                    y: 12
                                    width: parent.width - 24
                                    spacing: 6
                                    RowLayout {
                                        Layout.fillWidth: true
                                        spacing: 8
                                        AppIcon { codePoint: 0xE193; size: 16; color: "#B45309" } // triangle-alert
                                        Label {
                                            Layout.fillWidth: true
                                            text: form.duplicateText
                                            textFormat: Text.PlainText
                                            wrapMode: Text.Wrap
                                            font.pixelSize: 13
                                            color: "#92400E"
                                        }
                                    }
                                    AbstractButton {
                                        objectName: "openExistingPurchase"
                                        implicitHeight: 28
                                        onClicked: form.openDuplicate(screen)
                                        background: null
                                        contentItem: Label {
                                            text: qsTr("purchases.openExisting")
                                            textFormat: Text.PlainText
                                            font.pixelSize: 13
                                            font.weight: Font.Bold
                                            font.underline: true
                                            color: "#B45309"
                                        }
                                    }
                                }
                            }
                        }

                        // ---- items ----
                        Card {
                            objectName: "itemsCard"
                            Layout.fillWidth: true
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 8
                                CardTitle { Layout.fillWidth: true; text: form.itemsHeading; icon: 0xE129 } // package
                                AbstractButton {
                                    id: scannerToggle
                                    objectName: "scannerToggle"
                                    visible: !screen.wide
                                    implicitWidth: 40
                                    implicitHeight: 40
                                    focusPolicy: Qt.NoFocus
                                    checkable: false
                                    Accessible.role: Accessible.Button
                                    Accessible.checkable: true
                                    Accessible.checked: form.scannerOpen
                                    Accessible.name: form.scannerOpen ? qsTr("common.close") : qsTr("barcode.scan")
                                    onClicked: form.toggleScanner()
                                    background: Rectangle {
                                        radius: 12
                                        color: form.scannerOpen ? AppTheme.primary : "#FFFFFF"
                                        border.width: 1
                                        border.color: form.scannerOpen ? AppTheme.primary : "#E2E8F0"
                                    }
                                    contentItem: Item {
                                        AppIcon {
                                            anchors.centerIn: parent
                                            codePoint: form.scannerOpen ? 0xE1B2 : 0xE535 // x, scan-barcode
                                            size: 18
                                            color: form.scannerOpen ? "#FFFFFF" : "#334155"
                                        }
                                    }
                                }
                                BounceTap {
                                    pressedScale: 0.95
                                    onTapped: form.addItem(screen)
                                    Rectangle {
                                        objectName: "addItemButton"
                                        implicitWidth: addLabel.implicitWidth + 28
                                        implicitHeight: 40
                                        radius: 12
                                        color: AppTheme.primary
                                        Label {
                                            id: addLabel
                                            anchors.centerIn: parent
                                            text: qsTr("purchases.addItem").toUpperCase()
                                            textFormat: Text.PlainText
                                            font.pixelSize: 13
                                            font.weight: Font.Bold
                                            color: "#FFFFFF"
                                        }
                                    }
                                }
                            }
                            // A plain Column holds the lines: a Repeater whose model changes, placed
                            // straight in a ColumnLayout, crashes the layout at its next polish.
                            Column {
                                objectName: "purchaseLines"
                                Layout.fillWidth: true
                                spacing: 20
                                Repeater {
                                    model: screen.p.lines
                                    delegate: PurchaseLineCard {
                                        width: parent ? parent.width : 0
                                        lineCount: screen.p.itemCount
                                        wide: screen.wide
                                        onPickRequested: form.pickLine(index, screen)
                                        onRemoveRequested: screen.p.removeItem(index)
                                        onUpdateStockToggled: on => screen.p.toggleUpdateStock(index, on)
                                    }
                                }
                            }
                        }
                    }

                    // ---- totals ----
                    Card {
                        objectName: "totalsCard"
                        Layout.fillWidth: !screen.twoColumn
                        Layout.preferredWidth: screen.twoColumn ? (page.width - 24) * 4 / 12 : page.width
                        Layout.alignment: Qt.AlignTop
                        Label {
                            text: qsTr("purchases.grandTotal").toUpperCase()
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.weight: Font.Black
                            font.letterSpacing: 0.5
                            color: "#64748B"
                        }
                        Label {
                            objectName: "grandTotal"
                            Layout.fillWidth: true
                            text: form.totalText
                            textFormat: Text.PlainText
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 14
                            maximumLineCount: 1
                            font.pixelSize: 32
                            font.weight: Font.Black
                            color: "#0F172A"
                        }
                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#E2E8F0" }

                        PurchaseFieldLabel { caption: qsTr("purchases.paymentStatus"); bottomPadding: 0 }
                        GridLayout {
                            Layout.fillWidth: true
                            columns: screen.twoColumn ? 1 : 3
                            columnSpacing: 8
                            rowSpacing: 8
                            Repeater {
                                model: [
                                    { code: "PAID", label: QT_TR_NOOP("purchases.status.PAID"), tone: "#059669" },
                                    { code: "PARTIAL", label: QT_TR_NOOP("purchases.status.PARTIAL"), tone: "#D97706" },
                                    { code: "UNPAID", label: QT_TR_NOOP("purchases.status.UNPAID"), tone: "#DC2626" }
                                ]
                                delegate: AbstractButton {
                                    id: statusButton
                                    required property var modelData
                                    readonly property bool selected: screen.p.paymentStatus === modelData.code
                                    objectName: "status_" + modelData.code
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 1
                                    implicitHeight: screen.twoColumn ? 48 : 56
                                    Accessible.role: Accessible.RadioButton
                                    Accessible.checked: selected
                                    onClicked: screen.p.paymentStatus = modelData.code
                                    background: Rectangle {
                                        radius: 14
                                        color: statusButton.selected ? Qt.rgba(Qt.color(statusButton.modelData.tone).r, Qt.color(statusButton.modelData.tone).g, Qt.color(statusButton.modelData.tone).b, 0.12) : "#FFFFFF"
                                        border.width: statusButton.selected ? 2 : 1
                                        border.color: statusButton.selected ? statusButton.modelData.tone : "#E2E8F0"
                                    }
                                    contentItem: Label {
                                        text: qsTr(statusButton.modelData.label).toUpperCase()
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignHCenter
                                        verticalAlignment: Text.AlignVCenter
                                        elide: Text.ElideRight
                                        font.pixelSize: 13
                                        font.weight: Font.Bold
                                        color: statusButton.selected ? statusButton.modelData.tone : "#64748B"
                                    }
                                }
                            }
                        }

                        ColumnLayout {
                            visible: screen.p.paymentStatus === "PARTIAL"
                            Layout.fillWidth: true
                            spacing: 0
                            PurchaseFieldLabel { caption: qsTr("purchases.paidAmount") }
                            FieldBox {
                                Layout.fillWidth: true
                                BareTextField {
                                    objectName: "paidAmountInput"
                                    anchors.fill: parent
                                    verticalAlignment: TextInput.AlignVCenter
                                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                                    validator: RegularExpressionValidator { regularExpression: /[0-9.]*/ }
                                    placeholderText: qsTr("purchases.partialPlaceholder")
                                    text: screen.p.paidAmountController.text
                                    onTextEdited: screen.p.paidAmountController.text = text
                                }
                            }
                        }

                        ColumnLayout {
                            visible: screen.p.paymentStatus !== "UNPAID"
                            Layout.fillWidth: true
                            spacing: 0
                            PurchaseFieldLabel { caption: qsTr("expenses.paymentMethod") }
                            PaymentMethodGrid {
                                Layout.fillWidth: true
                                codes: form.tenders
                                selected: screen.p.paymentMethod
                                onChosen: code => screen.p.paymentMethod = code
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            PurchaseFieldLabel { caption: qsTr("expenses.notes") + " (" + qsTr("expenses.optional") + ")" }
                            Rectangle {
                                Layout.fillWidth: true
                                implicitHeight: Math.min(Math.max(notes.implicitHeight, 3 * 20), 5 * 20) + 24
                                radius: 14
                                color: "#F8FAFC"
                                border.width: 1
                                border.color: notes.activeFocus ? AppTheme.primary : "#E2E8F0"
                                TextArea {
                                    id: notes
                                    objectName: "notesInput"
                                    anchors.fill: parent
                                    anchors.margins: 12
                                    padding: 0
                                    background: null
                                    wrapMode: TextEdit.Wrap
                                    font.pixelSize: 15
                                    placeholderText: qsTr("purchases.notesPlaceholder")
                                    text: screen.p.notesController.text
                                    onTextChanged: if (text !== screen.p.notesController.text) screen.p.notesController.text = text
                                }
                            }
                        }

                        BounceTap {
                            Layout.fillWidth: true
                            enabled: form.canSave
                            pressedScale: 0.95
                            opacity: form.canSave ? 1 : 0.5
                            onTapped: form.save()
                            Rectangle {
                                objectName: "savePurchaseButton"
                                width: parent.width
                                implicitHeight: 56
                                radius: 16
                                color: "#059669"
                                Row {
                                    anchors.centerIn: parent
                                    spacing: 8
                                    AppSpinner {
                                        visible: screen.p.saving
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 20
                                        height: 20
                                        color: "#FFFFFF"
                                    }
                                    AppIcon {
                                        visible: !screen.p.saving
                                        anchors.verticalCenter: parent.verticalCenter
                                        codePoint: 0xE06C // check
                                        size: 18
                                        color: "#FFFFFF"
                                    }
                                    Label {
                                        visible: !screen.p.saving
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: qsTr("purchases.save")
                                        textFormat: Text.PlainText
                                        font.pixelSize: 16
                                        font.weight: Font.Bold
                                        color: "#FFFFFF"
                                    }
                                }
                            }
                        }
                        Label {
                            objectName: "saveHint"
                            visible: screen.p.total <= 0
                            Layout.alignment: Qt.AlignHCenter
                            text: qsTr("purchases.addItemsToSave")
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: "#94A3B8"
                        }
                    }
                }
            }
        }
    }

    // Below 640 px: the camera scan page over the whole window while the scanner is open,
    // paused while the link sheet asks about an unknown code.
    ScannerPortal {
        objectName: "purchaseScannerPortal"
        open: form.allowed && form.scannerOpen && !screen.wide
        paused: form.linkSheetOpen
        overlay: Component { PurchaseScanPage { state: form } }
        onDetected: code => form.scanDetected(code)
        onCloseRequested: form.closeScanner()
    }

    // A wedge scan being typed.
    ScanningOverlay {
        z: 10
        visible: form.allowed && form.wedge.wedgeScanning
    }
}
