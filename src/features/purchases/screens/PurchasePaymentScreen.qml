import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/purchases/:id/pay": one payment towards a purchase, against its total or split over its
// lines. Its PurchasePaymentScreenState loads the purchase, checks the access and holds the
// form; this view lays them out.
Rectangle {
    id: screen
    objectName: "purchasePaymentScreen"

    // "id" is reserved in QML: the route hands the decoded id in as purchaseId.
    property var purchaseId: null
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool padded: windowWidth >= payState.paddedFrom
    readonly property alias pageState: payState
    readonly property PurchasePaymentForm form: payState.form
    readonly property bool products: form !== null && form.mode === "products"

    color: "#F8FAFC"

    PurchasePaymentScreenState {
        id: payState
        view: screen
        purchaseId: screen.purchaseId ? String(screen.purchaseId) : ""
    }
    Component.onDestruction: payState.viewGone()

    PageLoader {
        objectName: "purchasePaymentLoader"
        visible: payState.loading
        anchors.centerIn: parent
        width: parent.width
        message: qsTr("purchases.loading")
    }

    QueryErrorState {
        objectName: "purchasePaymentError"
        visible: !payState.loading && screen.form === null
        anchors.centerIn: parent
        width: Math.min(480, parent.width - 48)
        variant: "page"
        message: payState.error ? payState.error : ""
        onRetry: payState.retry()
    }

    component Card: Rectangle {
        default property alias content: inner.data
        Layout.fillWidth: true
        implicitHeight: inner.implicitHeight + 40
        radius: 24
        color: "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
        ColumnLayout {
            id: inner
            x: 20
            y: 20
            width: parent.width - 40
            spacing: 0
        }
    }

    component TotalLine: RowLayout {
        property string label
        property string value
        property color valueColor: "#0F172A"
        property string valueName: ""
        Layout.fillWidth: true
        Layout.topMargin: 8
        Label {
            Layout.fillWidth: true
            text: parent.label
            font.pixelSize: 14
            color: "#64748B"
        }
        Label {
            objectName: parent.valueName
            text: parent.value
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Bold
            color: parent.valueColor
        }
    }

    AppRefreshIndicator {
        visible: !payState.loading && screen.form !== null
        anchors.fill: parent
        target: payState
        flickable: flick

        Flickable {
            id: flick
            objectName: "purchasePaymentFlick"
            clip: true
            anchors.fill: parent
            contentWidth: width
            contentHeight: body.implicitHeight + body.inset + 24
            // Pullable even when the page is short.
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                readonly property real inset: screen.padded ? 24 : 16
                width: Math.min(payState.maxContentWidth, flick.width - inset * 2)
                x: (flick.width - width) / 2
                y: inset
                spacing: 0

                PageHeader {
                    objectName: "purchasePaymentHeader"
                    Layout.fillWidth: true
                    title: qsTr("purchases.recordPayment")
                    subtitle: payState.subtitle
                    backPath: payState.backTo
                    refresh: () => payState.reloadFromServer()
                }

                // ---- mode toggle: only while more than one line still owes
                RowLayout {
                    objectName: "purchasePaymentModes"
                    visible: screen.form !== null && screen.form.allocation.canPickProducts
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    spacing: 8
                    Repeater {
                        model: [{ key: "total", label: qsTr("purchases.payByTotal") },
                                { key: "products", label: qsTr("purchases.payByProduct") }]
                        delegate: AbstractButton {
                            id: modeButton
                            required property var modelData
                            readonly property bool current: screen.form !== null && screen.form.mode === modelData.key
                            objectName: "purchasePaymentMode_" + modelData.key
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            implicitHeight: 48
                            focusPolicy: Qt.NoFocus
                            Accessible.role: Accessible.RadioButton
                            Accessible.checked: current
                            Accessible.name: modelData.label
                            onClicked: if (screen.form) screen.form.mode = modelData.key
                            background: Rectangle {
                                radius: 14
                                color: modeButton.current ? "#0F172A" : "#FFFFFF"
                                border.width: 1
                                border.color: modeButton.current ? "#0F172A" : "#E2E8F0"
                            }
                            contentItem: Label {
                                text: modeButton.modelData.label
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                                font.pixelSize: 14
                                font.weight: Font.Bold
                                color: modeButton.current ? "#FFFFFF" : "#475569"
                            }
                        }
                    }
                }

                // ---- the amount, or the split
                Card {
                    objectName: "purchasePaymentAmountCard"
                    Layout.topMargin: screen.form !== null && screen.form.allocation.canPickProducts ? 16 : 24

                    PaymentAllocationList {
                        visible: screen.products
                        Layout.fillWidth: true
                        rows: screen.form ? screen.form.allocation.rows : []
                        payFull: id => { if (screen.form) screen.form.allocation.fillRow(id) }
                    }

                    PurchaseFieldLabel {
                        visible: !screen.products
                        Layout.fillWidth: true
                        caption: qsTr("expenses.amount")
                    }
                    Rectangle {
                        visible: !screen.products
                        Layout.fillWidth: true
                        implicitHeight: 64
                        radius: 16
                        color: "#F8FAFC"
                        border.width: 1
                        border.color: amountField.activeFocus ? AppTheme.primary : "#E2E8F0"
                        BareTextField {
                            id: amountField
                            objectName: "purchasePaymentAmount"
                            anchors.fill: parent
                            anchors.leftMargin: 18
                            anchors.rightMargin: 18
                            verticalAlignment: TextInput.AlignVCenter
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            // Digits and points only: "1.2.3" can be typed, and is no number.
                            validator: RegularExpressionValidator { regularExpression: /[0-9.]*/ }
                            font.pixelSize: 28
                            font.weight: Font.Black
                            text: screen.form && screen.form.amount ? screen.form.amount.text : ""
                            onTextEdited: if (screen.form && screen.form.amount) screen.form.amount.text = text
                        }
                    }
                }

                // ---- totals, method, notes, submit
                Card {
                    objectName: "purchasePaymentDetailsCard"
                    Layout.topMargin: 16

                    Label {
                        Layout.fillWidth: true
                        text: qsTr("purchases.allocationTotal").toUpperCase()
                        font.pixelSize: 11
                        font.weight: Font.Black
                        font.letterSpacing: 0.5
                        color: "#64748B"
                    }
                    Label {
                        objectName: "purchasePayingNow"
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        text: screen.form ? screen.form.payingNowText : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 32
                        font.weight: Font.Black
                        color: "#0F172A"
                    }
                    TotalLine {
                        label: qsTr("purchases.due")
                        value: screen.form ? screen.form.dueText : ""
                        valueName: "purchasePaymentDue"
                    }
                    TotalLine {
                        label: qsTr("purchases.remainingAfter")
                        value: screen.form ? screen.form.remainingText : ""
                        valueName: "purchasePaymentRemaining"
                        valueColor: screen.form && screen.form.remainingWarning ? "#E11D48" : "#0F172A"
                    }

                    PurchaseFieldLabel {
                        Layout.fillWidth: true
                        Layout.topMargin: 20
                        caption: qsTr("expenses.paymentMethod")
                    }
                    PaymentMethodGrid {
                        Layout.fillWidth: true
                        codes: screen.form ? screen.form.methods : []
                        selected: screen.form ? screen.form.method : ""
                        onChosen: code => { if (screen.form) screen.form.method = code }
                    }

                    PurchaseFieldLabel {
                        Layout.fillWidth: true
                        Layout.topMargin: 16
                        caption: qsTr("expenses.notes")
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        radius: 14
                        color: "#F8FAFC"
                        border.width: 1
                        border.color: notes.activeFocus ? AppTheme.primary : "#E2E8F0"
                        // Three to four lines, then the notes scroll.
                        implicitHeight: Math.min(Math.max(notes.implicitHeight, metrics.lineSpacing * 3),
                                                 metrics.lineSpacing * 4) + 24
                        FontMetrics { id: metrics; font: notes.font }
                        TextArea {
                            id: notes
                            objectName: "purchasePaymentNotes"
                            anchors.fill: parent
                            anchors.margins: 12
                            padding: 0
                            background: null
                            wrapMode: TextEdit.Wrap
                            textFormat: TextEdit.PlainText
                            selectByMouse: true
                            font.pixelSize: 15
                            color: "#0F172A"
                            text: screen.form && screen.form.notes ? screen.form.notes.text : ""
                            onTextChanged: if (screen.form && screen.form.notes && text !== screen.form.notes.text) screen.form.notes.text = text
                        }
                    }

                    BounceTap {
                        id: submit
                        objectName: "purchasePaymentSubmit"
                        Layout.fillWidth: true
                        Layout.topMargin: 20
                        implicitHeight: 56
                        enabled: screen.form !== null && screen.form.canSubmit
                        opacity: enabled ? 1 : 0.6
                        onTapped: if (screen.form) screen.form.submit()
                        Accessible.role: Accessible.Button
                        Accessible.name: qsTr("purchases.recordPayment")
                        Rectangle {
                            width: submit.width
                            height: 56
                            radius: 16
                            color: "#059669"
                            AppSpinner {
                                visible: screen.form !== null && screen.form.busy
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                color: "#FFFFFF"
                            }
                            RowLayout {
                                visible: !(screen.form !== null && screen.form.busy)
                                anchors.centerIn: parent
                                spacing: 10
                                AppIcon { codePoint: 0xE204; size: 20; color: "#FFFFFF" } // wallet
                                Label {
                                    text: qsTr("purchases.recordPayment")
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
