import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The checkout dialog's shell: every decision lives in its PaymentModalState; this view shows
// the state of the current step and hands the cashier's actions back to it.
Pane {
    id: root

    // The dialog's PaymentModalState.
    required property var flow

    padding: 20

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        // Header: title and close, on every step but the success step.
        RowLayout {
            visible: root.flow.step !== PaymentModalState.Step.success
            Layout.fillWidth: true
            Label {
                text: qsTr("payment.title")
                font.pixelSize: 20
                font.weight: Font.DemiBold
                Layout.fillWidth: true
            }
            Button {
                objectName: "paymentClose"
                text: qsTr("common.close")
                enabled: !root.flow.submitting
                onClicked: root.flow.headerClose()
            }
        }

        // The error box, on every step.
        Label {
            objectName: "paymentError"
            visible: root.flow.errorText !== ""
            text: root.flow.errorText
            textFormat: Text.PlainText
            color: "#B91C1C"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        // Method step: the tenders.
        ColumnLayout {
            visible: root.flow.step === PaymentModalState.Step.method
            Layout.fillWidth: true
            Label { text: qsTr("payment.method") }
            Repeater {
                model: root.flow.methods
                delegate: Button {
                    required property string modelData
                    objectName: "tender_" + modelData
                    text: qsTr(root.flow.labelKeyFor(modelData))
                    Layout.fillWidth: true
                    onClicked: root.flow.selectMethod(modelData)
                }
            }
        }

        // Details step: the amounts and Complete.
        ColumnLayout {
            visible: root.flow.step === PaymentModalState.Step.details
            Layout.fillWidth: true
            Label {
                text: root.flow.formatAmount(root.flow.total)
                font.pixelSize: 28
                font.weight: Font.Bold
            }
            Label {
                visible: root.flow.selectedCustomer !== undefined
                text: root.flow.selectedCustomer !== undefined ? root.flow.selectedCustomer.name : ""
                textFormat: Text.PlainText
            }
            Button {
                visible: root.flow.method === "CREDIT"
                text: qsTr("payment.changeCustomer")
                onClicked: root.flow.changeCustomer()
            }
            ColumnLayout {
                visible: root.flow.method === "CASH" || root.flow.method === "CREDIT"
                Label { text: qsTr("payment.amountReceived") }
                TextField {
                    objectName: "paymentReceived"
                    text: root.flow.receivedText
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    Layout.fillWidth: true
                    onTextEdited: root.flow.setReceivedText(text)
                    onAccepted: root.flow.complete()
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: root.flow.method === "CASH" ? root.flow.cashSuggestions : []
                        delegate: Button {
                            required property var modelData
                            text: root.flow.formatAmount(modelData)
                            highlighted: modelData === root.flow.receivedAmount
                            onClicked: root.flow.pickCashAmount(modelData)
                        }
                    }
                    Button {
                        text: qsTr("payment.clearAmount")
                        onClicked: root.flow.clearAmount()
                    }
                }
                Label {
                    objectName: "paymentChange"
                    visible: root.flow.change > 0
                    text: qsTr("payment.change") + ": " + root.flow.formatAmount(root.flow.change)
                }
            }
            TextField {
                visible: root.flow.transactionIdShown
                placeholderText: qsTr("payment.txnIdPlaceholder")
                Layout.fillWidth: true
                onTextEdited: root.flow.setTransactionId(text)
            }
            RowLayout {
                Button {
                    text: qsTr("common.back")
                    enabled: !root.flow.submitting
                    onClicked: root.flow.backToMethod()
                }
                Button {
                    objectName: "paymentComplete"
                    text: qsTr("payment.complete")
                    enabled: root.flow.canComplete && !root.flow.submitting
                    highlighted: true
                    Layout.fillWidth: true
                    onClicked: root.flow.complete()
                }
            }
        }

        // Customer step: picker or new-customer form.
        ColumnLayout {
            visible: root.flow.step === PaymentModalState.Step.customer
            Layout.fillWidth: true
            ColumnLayout {
                visible: !root.flow.newCustomerForm
                Layout.fillWidth: true
                TextField {
                    objectName: "customerSearch"
                    placeholderText: qsTr("common.search")
                    Layout.fillWidth: true
                    onTextEdited: root.flow.setCustomerSearch(text)
                }
                Repeater {
                    model: root.flow.customers
                    delegate: ItemDelegate {
                        required property var modelData
                        Layout.fillWidth: true
                        contentItem: Label {
                            text: modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                        }
                        onClicked: root.flow.chooseCustomer(modelData.id)
                    }
                }
                Button {
                    text: qsTr("customers.add_new")
                    onClicked: root.flow.showNewCustomerForm()
                }
            }
            ColumnLayout {
                visible: root.flow.newCustomerForm
                Layout.fillWidth: true
                TextField {
                    placeholderText: qsTr("customers.name")
                    text: root.flow.newCustomerName
                    Layout.fillWidth: true
                    onTextEdited: root.flow.setNewCustomerName(text)
                }
                TextField {
                    placeholderText: qsTr("customers.phone")
                    text: root.flow.newCustomerPhone
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    Layout.fillWidth: true
                    onTextEdited: root.flow.setNewCustomerPhone(text)
                }
                RowLayout {
                    Button {
                        text: qsTr("common.cancel")
                        onClicked: root.flow.hideNewCustomerForm()
                    }
                    Button {
                        text: qsTr("common.save")
                        enabled: root.flow.newCustomerName !== "" && !root.flow.creatingCustomer
                        onClicked: root.flow.saveNewCustomer()
                    }
                }
            }
        }

        // Success step: what was recorded, and the next sale.
        ColumnLayout {
            visible: root.flow.step === PaymentModalState.Step.success
            Layout.fillWidth: true
            Label {
                text: qsTr("payment.success")
                font.pixelSize: 20
                font.weight: Font.DemiBold
            }
            Label {
                text: root.flow.formatAmount(root.flow.receiptTotal)
                font.pixelSize: 28
                font.weight: Font.Bold
            }
            Label {
                objectName: "receiptNumber"
                text: root.flow.receiptNumber
                textFormat: Text.PlainText
            }
            Label {
                objectName: "savedOffline"
                visible: root.flow.savedOffline
                text: qsTr("payment.savedOffline")
            }
            Label {
                visible: root.flow.receiptCash !== undefined
                text: qsTr("payment.change") + ": " + root.flow.formatAmount(root.flow.receiptChange)
            }
            RowLayout {
                Button {
                    visible: root.flow.hasReceiptPrinter
                    text: qsTr("payment.printReceipt")
                    onClicked: root.flow.printReceipt()
                }
                Button {
                    visible: !root.flow.hasReceiptPrinter
                    text: qsTr("printers.setupPrinter")
                    onClicked: root.flow.setupPrinter()
                }
                Button {
                    objectName: "newSale"
                    text: qsTr("payment.newSale")
                    highlighted: true
                    onClicked: root.flow.newSale()
                }
            }
        }

        // The steps stack from the top.
        Item {
            Layout.fillHeight: true
        }
    }
}
