import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The checkout dialog's card: every decision lives in its PaymentModalState; this view draws the
// state of the current step (method, details, customer, success) and hands the cashier's actions
// back to it. Only the success badge keeps state of its own (its pulse).
Pane {
    id: root

    // The dialog's PaymentModalState.
    required property var flow

    readonly property int step: flow.step
    readonly property bool onSuccess: step === PaymentModalState.Step.success
    readonly property bool submitting: flow.submitting
    readonly property color blue: "#2563EB"
    readonly property color green: "#16A34A"
    readonly property var greenGradient: ["#22C55E", "#16A34A"]
    readonly property var blueGradient: ["#3B82F6", "#2563EB"]

    padding: 20
    background: null
    implicitWidth: 448

    // The chosen tender's field takes the keys as soon as its details show, its text selected:
    // the cashier types the amount (or the transaction id) at once and Enter completes, without
    // reaching for the mouse first.
    readonly property string chosenMethod: flow.method
    function focusEntry() {
        // The sale is done: no field is left to type in. The keys go to the dialog itself, so
        // that Enter starts the next sale at once, whichever field held them before.
        if (root.step === PaymentModalState.Step.success) {
            root.forceActiveFocus()
            return
        }
        if (root.step === PaymentModalState.Step.customer) {
            if (root.flow.newCustomerForm)
                newCustomerNameField.forceActiveFocus()
            else
                customerSearchField.forceActiveFocus()
            return
        }
        if (root.step !== PaymentModalState.Step.details)
            return
        if (receivedField.visible) {
            receivedField.forceActiveFocus()
            receivedField.selectAll()
        } else if (txnIdField.visible) {
            txnIdField.forceActiveFocus()
        }
    }
    onStepChanged: Qt.callLater(root.focusEntry)
    onChosenMethodChanged: Qt.callLater(root.focusEntry)
    readonly property bool customerFormShown: flow.newCustomerForm
    onCustomerFormShownChanged: Qt.callLater(root.focusEntry)
    Component.onCompleted: Qt.callLater(root.focusEntry)

    // ---- shared pieces

    // A small upper-case label above a field or a figure.
    component FieldLabel: Label {
        font.pixelSize: 11
        font.weight: Font.DemiBold
        font.letterSpacing: 0.6
        font.capitalization: Font.AllUppercase
        color: "#64748B"
    }

    // A bordered, transparent button; without `onTap` it does nothing.
    component OutlineButton: AbstractButton {
        id: outline
        property int iconCode: 0
        property bool compact: false
        property var onTap: null
        implicitHeight: compact ? 40 : 48
        hoverEnabled: true
        Accessible.name: text
        onClicked: if (outline.onTap) outline.onTap()
        background: Rectangle {
            radius: 12
            color: outline.hovered && outline.onTap ? "#F8FAFC" : "transparent"
            border.color: "#CBD5E1"
            border.width: 1
        }
        contentItem: RowLayout {
            spacing: 6
            Item { Layout.fillWidth: true }
            AppIcon {
                visible: outline.iconCode > 0
                codePoint: outline.iconCode
                size: outline.compact ? 14 : 16
                color: "#334155"
            }
            Label {
                text: outline.text
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: outline.compact ? 13 : 15
                font.weight: Font.DemiBold
                color: "#334155"
                Layout.maximumWidth: outline.width - 48
            }
            Item { Layout.fillWidth: true }
        }
    }

    // A filled button: its gradient and a soft shadow when enabled, flat half-transparent grey
    // when not; a small white spinner in place of the icon while busy.
    component GradientButton: AbstractButton {
        id: filled
        property int iconCode: 0
        property bool busy: false
        property var gradientColors: root.greenGradient
        implicitHeight: 48
        Accessible.name: text
        background: Item {
            Rectangle {
                visible: filled.enabled
                anchors.fill: parent
                anchors.topMargin: 4
                anchors.bottomMargin: -4
                radius: 12
                color: filled.gradientColors[0]
                opacity: 0.25
            }
            // The fill keeps its gradient for good: a gradient swapped in by a binding is never
            // drawn, which left an enabled button as pale as its shadow.
            Rectangle {
                objectName: filled.objectName + "Fill"
                visible: filled.enabled
                anchors.fill: parent
                radius: 12
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: filled.gradientColors[0] }
                    GradientStop { position: 1; color: filled.gradientColors[1] }
                }
            }
            Rectangle {
                visible: !filled.enabled
                anchors.fill: parent
                radius: 12
                opacity: 0.5
                color: "#94A3B8"
            }
        }
        contentItem: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            AppSpinner {
                objectName: filled.objectName + "Spinner"
                visible: filled.busy
                color: "white"
                implicitWidth: 16
                implicitHeight: 16
            }
            AppIcon {
                visible: !filled.busy && filled.iconCode > 0
                codePoint: filled.iconCode
                size: 16
                color: "white"
            }
            Label {
                text: filled.text
                color: "white"
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            Item { Layout.fillWidth: true }
        }
    }

    // The tall, centred amount field with its clear button (and a space of the same width at its
    // start, so the text stays centred).
    component AmountField: TextField {
        id: amount
        property bool clearable: false
        signal clearRequested()
        horizontalAlignment: TextInput.AlignHCenter
        font.pixelSize: 26
        font.weight: Font.Bold
        leftPadding: 48
        rightPadding: 48
        implicitHeight: 64
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        // Digits and one point, no sign.
        validator: RegularExpressionValidator { regularExpression: /^\d*\.?\d*$/ }
        background: Rectangle { radius: 14; color: "#F1F5F9"; border.color: amount.activeFocus ? root.blue : "transparent" }
        ToolButton {
            objectName: "clearAmount"
            visible: amount.clearable
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            ToolTip.visible: hovered
            ToolTip.text: qsTr("payment.clearAmount")
            Accessible.name: qsTr("payment.clearAmount")
            onClicked: amount.clearRequested()
            contentItem: AppIcon { codePoint: 0xE1B2; size: 18; color: "#64748B" }
        }
    }

    // A customer's round initial.
    component Avatar: Rectangle {
        property string letter: "?"
        property color ink: root.blue
        width: 40
        height: 40
        radius: 20
        color: Qt.tint("#FFFFFF", Qt.rgba(ink.r, ink.g, ink.b, 0.14))
        Label {
            anchors.centerIn: parent
            text: parent.letter
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.weight: Font.Bold
            color: parent.ink
        }
    }

    // The amount to pay at the top of the method and details steps.
    // Its users give it the card's width (Layout.fillWidth); each line spans it, centred.
    component TotalHeader: ColumnLayout {
        id: totalHeader
        property bool showBreakdown: false
        spacing: 2
        FieldLabel {
            text: qsTr("pos.total")
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Label {
            objectName: "paymentTotal"
            text: root.flow.formatAmount(root.flow.total)
            font.pixelSize: 34
            font.weight: Font.Bold
            color: "#0F172A"
            horizontalAlignment: Text.AlignHCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 18
            Layout.fillWidth: true
        }
        Label {
            objectName: "paymentBreakdown"
            visible: totalHeader.showBreakdown && root.flow.discount > 0
            text: qsTr("pos.subtotal") + ": " + root.flow.formatAmount(root.flow.subtotal) + " · "
                  + qsTr("pos.discount") + ": " + root.flow.formatMoneyAmount(root.flow.discount)
            font.pixelSize: 12
            color: "#64748B"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    // ---- the card

    contentItem: Flickable {
        id: scroller
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight
        implicitHeight: column.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: scroller.contentHeight > scroller.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        ColumnLayout {
            id: column
            width: scroller.width
            spacing: 16

            // Step indicator: bar 1 lit on method and details, bar 2 on details.
            Row {
                objectName: "stepIndicator"
                visible: !root.onSuccess
                spacing: 6
                Layout.alignment: Qt.AlignHCenter
                Repeater {
                    model: 2
                    Rectangle {
                        required property int index
                        readonly property bool lit: index === 0
                            ? (root.step === PaymentModalState.Step.method || root.step === PaymentModalState.Step.details)
                            : root.step === PaymentModalState.Step.details
                        objectName: "stepBar" + index
                        width: lit ? 32 : 12
                        height: 4
                        radius: 2
                        color: lit ? root.blue : "#E2E8F0"
                        Behavior on width { NumberAnimation { duration: AppMotion.duration(200) } }
                        Behavior on color { ColorAnimation { duration: AppMotion.duration(200) } }
                    }
                }
            }

            // Header: title and close, on every step but success.
            RowLayout {
                visible: !root.onSuccess
                Layout.fillWidth: true
                Label {
                    text: qsTr("payment.title")
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    color: "#0F172A"
                    Layout.fillWidth: true
                }
                ToolButton {
                    objectName: "paymentClose"
                    Accessible.name: qsTr("common.close")
                    onClicked: if (!root.submitting) root.flow.headerClose()
                    contentItem: AppIcon { codePoint: 0xE1B2; size: 20; color: "#64748B" }
                }
            }

            // Error box.
            Rectangle {
                visible: root.flow.errorText !== ""
                color: "#FEF2F2"
                radius: 10
                implicitHeight: errorLabel.implicitHeight + 20
                Layout.fillWidth: true
                Label {
                    id: errorLabel
                    objectName: "paymentError"
                    anchors.fill: parent
                    anchors.margins: 10
                    text: root.flow.errorText
                    textFormat: Text.PlainText
                    color: "#DC2626"
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
            }

            // ---- method step
            ColumnLayout {
                objectName: "methodStep"
                visible: root.step === PaymentModalState.Step.method
                spacing: 10
                Layout.fillWidth: true

                TotalHeader { showBreakdown: true; Layout.fillWidth: true }
                FieldLabel { text: qsTr("payment.method"); Layout.topMargin: 4 }
                Repeater {
                    model: root.flow.methods
                    delegate: AbstractButton {
                        id: tender
                        required property string modelData
                        readonly property var visual: TenderUi.visual(modelData)
                        objectName: "tender_" + modelData
                        text: qsTr(root.flow.labelKeyFor(modelData))
                        hoverEnabled: true
                        implicitHeight: 60
                        Layout.fillWidth: true
                        Accessible.name: text
                        onClicked: root.flow.selectMethod(modelData)
                        background: Rectangle {
                            radius: 14
                            color: tender.hovered ? "#F8FAFC" : "white"
                            border.color: "#E2E8F0"
                        }
                        contentItem: RowLayout {
                            spacing: 12
                            Rectangle {
                                Layout.leftMargin: 10
                                width: 40
                                height: 40
                                radius: 10
                                color: tender.visual.light !== undefined ? tender.visual.light : "#F1F5F9"
                                TenderLogo {
                                    anchors.centerIn: parent
                                    code: tender.modelData
                                    size: 26
                                }
                            }
                            Label {
                                text: tender.text
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                                color: "#0F172A"
                                // At the start edge whatever the script of the name ("bKash" in Arabic too), and off
                                // the card's far edge.
                                horizontalAlignment: Text.AlignLeft
                                elide: Text.ElideRight
                                Layout.fillWidth: true
                                Layout.rightMargin: 12
                            }
                        }
                    }
                }
            }

            // ---- details step
            ColumnLayout {
                objectName: "detailsStep"
                visible: root.step === PaymentModalState.Step.details
                spacing: 12
                Layout.fillWidth: true

                TotalHeader { showBreakdown: false; Layout.fillWidth: true }

                // Credit: the chosen customer.
                Rectangle {
                    objectName: "selectedCustomerCard"
                    visible: root.flow.method === "CREDIT"
                    color: "#EFF6FF"
                    radius: 14
                    implicitHeight: 64
                    Layout.fillWidth: true
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 10
                        Avatar {
                            objectName: "selectedCustomerAvatar"
                            letter: root.flow.avatarLetter(root.flow.selectedCustomer !== undefined ? root.flow.selectedCustomer.name : "")
                        }
                        ColumnLayout {
                            spacing: 0
                            Layout.fillWidth: true
                            Label {
                                objectName: "selectedCustomerName"
                                text: root.flow.selectedCustomer !== undefined ? root.flow.selectedCustomer.name : "Customer"
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.weight: Font.Bold
                                Layout.fillWidth: true
                            }
                            Label {
                                text: qsTr("customers.credit_sale")
                                font.pixelSize: 12
                                color: "#64748B"
                            }
                        }
                        Label {
                            objectName: "changeCustomer"
                            text: qsTr("payment.changeCustomer")
                            color: root.blue
                            font.weight: Font.DemiBold
                            MouseArea {
                                anchors.fill: parent
                                cursorShape: Qt.PointingHandCursor
                                onClicked: root.flow.changeCustomer()
                            }
                        }
                    }
                }

                // Cash and credit: the received amount.
                ColumnLayout {
                    visible: root.flow.method === "CASH" || root.flow.method === "CREDIT"
                    spacing: 8
                    Layout.fillWidth: true
                    Row {
                        spacing: 4
                        FieldLabel { text: qsTr("payment.amountReceived") }
                        Label {
                            visible: root.flow.method === "CREDIT"
                            text: " (optional)"
                            font.pixelSize: 11
                            color: "#94A3B8"
                        }
                    }
                    AmountField {
                        id: receivedField
                        objectName: "paymentReceived"
                        text: root.flow.receivedText
                        placeholderText: root.flow.method === "CREDIT" ? "0" : ""
                        clearable: root.flow.receivedAmount > 0
                        Layout.fillWidth: true
                        onTextEdited: root.flow.setReceivedText(text)
                        onAccepted: root.flow.complete()
                        onClearRequested: root.flow.clearAmount()
                    }
                }

                // Cash: quick amounts and change.
                GridLayout {
                    objectName: "quickCash"
                    visible: root.flow.method === "CASH" && root.flow.cashSuggestions.length > 0
                    columns: 3
                    rowSpacing: 8
                    columnSpacing: 8
                    Layout.fillWidth: true
                    Repeater {
                        model: root.flow.method === "CASH" ? root.flow.cashSuggestions : []
                        delegate: AbstractButton {
                            id: quick
                            required property var modelData
                            required property int index
                            readonly property bool chosen: modelData === root.flow.receivedAmount
                            objectName: "quickCash_" + index
                            implicitHeight: 44
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            onClicked: root.flow.pickCashAmount(modelData)
                            background: Rectangle {
                                radius: 10
                                color: quick.chosen ? root.blue : "#F1F5F9"
                            }
                            contentItem: Label {
                                text: root.flow.formatMoneyAmount(quick.modelData)
                                color: quick.chosen ? "white" : "#0F172A"
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 9
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                            }
                        }
                    }
                }
                Rectangle {
                    objectName: "changeBox"
                    visible: root.flow.method === "CASH" && root.flow.changeShown
                    color: "#F0FDF4"
                    radius: 14
                    implicitHeight: 60
                    Layout.fillWidth: true
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        Label {
                            text: qsTr("payment.change")
                            color: root.green
                            font.weight: Font.DemiBold
                            Layout.fillWidth: true
                        }
                        Label {
                            objectName: "paymentChange"
                            text: root.flow.formatMoneyAmount(root.flow.change)
                            color: root.green
                            font.pixelSize: 24
                            font.weight: Font.Bold
                        }
                    }
                }

                // Wallet: the transaction id (drawn empty for every fresh pick of a tender).
                ColumnLayout {
                    visible: root.flow.transactionIdShown
                    spacing: 8
                    Layout.fillWidth: true
                    FieldLabel { text: qsTr("payment.txnId") }
                    TextField {
                        id: txnIdField
                        objectName: "paymentTxnId"
                        text: root.flow.transactionId
                        placeholderText: qsTr("payment.txnIdPlaceholder")
                        horizontalAlignment: TextInput.AlignHCenter
                        font.pixelSize: 18
                        implicitHeight: 56
                        Layout.fillWidth: true
                        background: Rectangle { radius: 14; color: "#F1F5F9"; border.color: txnIdField.activeFocus ? root.blue : "transparent" }
                        onTextEdited: root.flow.setTransactionId(text)
                    }
                }

                RowLayout {
                    spacing: 10
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    OutlineButton {
                        objectName: "paymentBack"
                        text: qsTr("common.back")
                        iconCode: 0xE048
                        onTap: root.submitting ? null : function() { root.flow.backToMethod() }
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                    GradientButton {
                        objectName: "paymentComplete"
                        text: qsTr("payment.complete")
                        enabled: root.flow.canComplete && !root.submitting
                        busy: root.submitting
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        onClicked: root.flow.complete()
                    }
                }
            }

            // ---- customer step
            ColumnLayout {
                objectName: "customerStep"
                visible: root.step === PaymentModalState.Step.customer
                spacing: 12
                Layout.fillWidth: true

                ColumnLayout {
                    spacing: 6
                    Layout.alignment: Qt.AlignHCenter
                    Label {
                        text: root.flow.formatAmount(root.flow.total)
                        font.pixelSize: 30
                        font.weight: Font.Bold
                        Layout.alignment: Qt.AlignHCenter
                    }
                    Rectangle {
                        color: "#FFF1F2"
                        radius: 10
                        implicitHeight: 22
                        implicitWidth: pill.implicitWidth + 22
                        Layout.alignment: Qt.AlignHCenter
                        Row {
                            id: pill
                            anchors.centerIn: parent
                            spacing: 6
                            Rectangle { width: 6; height: 6; radius: 3; color: "#E11D48"; anchors.verticalCenter: parent.verticalCenter }
                            Label {
                                text: qsTr("customers.credit_sale")
                                font.pixelSize: 11
                                font.weight: Font.Bold
                                font.capitalization: Font.AllUppercase
                                color: "#E11D48"
                            }
                        }
                    }
                }

                // Picker.
                ColumnLayout {
                    visible: !root.flow.newCustomerForm
                    spacing: 8
                    Layout.fillWidth: true
                    TextField {
                        id: customerSearchField
                        objectName: "customerSearch"
                        placeholderText: qsTr("common.search") + "..."
                        // The icon at the start: physical paddings swap when mirrored.
                        leftPadding: LayoutMirroring.enabled ? 12 : 36
                        rightPadding: LayoutMirroring.enabled ? 36 : 12
                        Layout.fillWidth: true
                        onTextEdited: root.flow.setCustomerSearch(text)
                        background: Rectangle { radius: 10; color: "#F1F5F9" }
                        AppIcon {
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: 0xE151
                            color: "#94A3B8"
                        }
                    }
                    Item {
                        implicitHeight: 240
                        Layout.fillWidth: true
                        ListView {
                            objectName: "customerList"
                            anchors.fill: parent
                            clip: true
                            spacing: 6
                            visible: count > 0
                            model: root.flow.customers
                            delegate: AbstractButton {
                                id: row
                                required property var modelData
                                objectName: "customerRow_" + modelData.id
                                width: ListView.view.width
                                implicitHeight: 60
                                onClicked: root.flow.chooseCustomer(modelData.id)
                                background: Rectangle { radius: 12; color: row.hovered ? "#F8FAFC" : "white"; border.color: "#E2E8F0" }
                                contentItem: RowLayout {
                                    spacing: 10
                                    Avatar {
                                        Layout.leftMargin: 10
                                        letter: root.flow.avatarLetter(row.modelData.name)
                                    }
                                    ColumnLayout {
                                        spacing: 0
                                        Layout.fillWidth: true
                                        Label {
                                            text: row.modelData.name
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.weight: Font.Bold
                                            Layout.fillWidth: true
                                        }
                                        Label {
                                            objectName: "customerPhone"
                                            text: root.flow.phoneLine(row.modelData.phone)
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.pixelSize: 12
                                            color: "#64748B"
                                            Layout.fillWidth: true
                                        }
                                    }
                                    Label {
                                        visible: row.modelData.totalDue > 0
                                        text: root.flow.formatAmount(row.modelData.totalDue)
                                        font.pixelSize: 12
                                        font.weight: Font.Black
                                        color: "#DC2626"
                                        Layout.rightMargin: 10
                                    }
                                }
                            }
                        }
                        ColumnLayout {
                            objectName: "noCustomers"
                            visible: root.flow.customers.length === 0
                            anchors.centerIn: parent
                            spacing: 8
                            Rectangle {
                                width: 56; height: 56; radius: 28
                                color: "#F1F5F9"
                                Layout.alignment: Qt.AlignHCenter
                                AppIcon { anchors.centerIn: parent; codePoint: 0xE19F; size: 24; color: "#94A3B8" }
                            }
                            Label {
                                text: qsTr("customers.empty_title")
                                color: "#64748B"
                                Layout.alignment: Qt.AlignHCenter
                            }
                        }
                    }
                    Rectangle { color: "#E2E8F0"; implicitHeight: 1; Layout.fillWidth: true }
                    AbstractButton {
                        objectName: "addCustomer"
                        implicitHeight: 40
                        Layout.fillWidth: true
                        onClicked: root.flow.showNewCustomerForm()
                        background: null
                        contentItem: Item {
    implicitHeight: 24
    Row {
                            spacing: 8
                            anchors.centerIn: parent
                            Rectangle {
                                width: 20; height: 20; radius: 6
                                color: "#DBEAFE"
                                anchors.verticalCenter: parent.verticalCenter
                                AppIcon { anchors.centerIn: parent; codePoint: 0xE13D; size: 14; color: root.blue }
                            }
                            Label {
                                text: qsTr("customers.add_new")
                                color: root.blue
                                font.weight: Font.DemiBold
                                anchors.verticalCenter: parent.verticalCenter
                            }
                        }
}
                    }
                }

                // New-customer form.
                ColumnLayout {
                    objectName: "newCustomerForm"
                    visible: root.flow.newCustomerForm
                    spacing: 8
                    Layout.fillWidth: true
                    FieldLabel { text: qsTr("customers.name") }
                    TextField {
                        id: newCustomerNameField
                        objectName: "newCustomerName"
                        placeholderText: qsTr("customers.name")
                        text: root.flow.newCustomerName
                        Layout.fillWidth: true
                        background: Rectangle { radius: 10; color: "#F1F5F9" }
                        onTextEdited: root.flow.setNewCustomerName(text)
                    }
                    FieldLabel { text: qsTr("customers.phone") }
                    TextField {
                        objectName: "newCustomerPhone"
                        placeholderText: "01XXXXXXXXX"
                        text: root.flow.newCustomerPhone
                        leftPadding: LayoutMirroring.enabled ? 12 : 36
                        rightPadding: LayoutMirroring.enabled ? 36 : 12
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        Layout.fillWidth: true
                        background: Rectangle { radius: 10; color: "#F1F5F9" }
                        onTextEdited: root.flow.setNewCustomerPhone(text)
                        AppIcon {
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            codePoint: 0xE163
                            color: "#94A3B8"
                        }
                    }
                    RowLayout {
                        spacing: 10
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        OutlineButton {
                            text: qsTr("common.cancel")
                            onTap: function() { root.flow.hideNewCustomerForm() }
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                        }
                        GradientButton {
                            objectName: "saveCustomer"
                            text: qsTr("common.save")
                            iconCode: 0xE13D
                            gradientColors: root.blueGradient
                            enabled: root.flow.newCustomerName !== "" && !root.flow.creatingCustomer
                            busy: root.flow.creatingCustomer
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            onClicked: root.flow.saveNewCustomer()
                        }
                    }
                }
            }

            // ---- success step
            ColumnLayout {
                objectName: "successStep"
                visible: root.onSuccess
                spacing: 10
                Layout.fillWidth: true

                PaymentSuccessBadge {
                    objectName: "successBadge"
                    color: root.green
                    active: root.onSuccess
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                }
                Label {
                    text: qsTr("payment.success")
                    font.pixelSize: 20
                    font.weight: Font.Bold
                    Layout.alignment: Qt.AlignHCenter
                }
                Label {
                    objectName: "successTotal"
                    text: root.flow.formatAmount(root.flow.receiptTotal)
                    font.pixelSize: 32
                    font.weight: Font.Bold
                    color: root.blue
                    Layout.alignment: Qt.AlignHCenter
                }
                Rectangle {
                    visible: root.flow.receiptNumber !== ""
                    color: "#F1F5F9"
                    radius: 12
                    implicitHeight: 26
                    implicitWidth: receiptLabel.implicitWidth + 24
                    Layout.alignment: Qt.AlignHCenter
                    Label {
                        id: receiptLabel
                        objectName: "receiptNumber"
                        anchors.centerIn: parent
                        text: root.flow.receiptNumber
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        font.pixelSize: 13
                        color: "#334155"
                    }
                }
                Row {
                    objectName: "savedOffline"
                    visible: root.flow.savedOffline
                    spacing: 6
                    Layout.alignment: Qt.AlignHCenter
                    AppIcon { codePoint: 0xE08D; size: 14; color: "#D97706"; anchors.verticalCenter: parent.verticalCenter }
                    Label { text: qsTr("payment.savedOffline"); color: "#D97706"; font.pixelSize: 13 }
                }
                Rectangle {
                    objectName: "cashSummary"
                    visible: root.flow.receiptCash !== undefined
                    color: "#F8FAFC"
                    radius: 14
                    implicitHeight: 68
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 10
                        spacing: 0
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            FieldLabel { text: qsTr("payment.amountReceived"); Layout.alignment: Qt.AlignHCenter }
                            Label {
                                objectName: "summaryReceived"
                                text: root.flow.formatMoneyAmount(root.flow.receiptCash !== undefined ? root.flow.receiptCash : 0)
                                font.pixelSize: 18
                                font.weight: Font.Bold
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 10
                                horizontalAlignment: Text.AlignHCenter
                                Layout.fillWidth: true
                            }
                        }
                        Rectangle { color: "#E2E8F0"; implicitWidth: 1; Layout.fillHeight: true }
                        ColumnLayout {
                            spacing: 2
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            FieldLabel { text: qsTr("payment.change"); Layout.alignment: Qt.AlignHCenter }
                            Label {
                                objectName: "summaryChange"
                                text: root.flow.formatMoneyAmount(root.flow.receiptChange)
                                color: root.green
                                font.pixelSize: 18
                                font.weight: Font.Bold
                                fontSizeMode: Text.HorizontalFit
                                minimumPixelSize: 10
                                horizontalAlignment: Text.AlignHCenter
                                Layout.fillWidth: true
                            }
                        }
                    }
                }
                RowLayout {
                    spacing: 10
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    OutlineButton {
                        objectName: "sendReceipt"
                        compact: true
                        iconCode: 0xE156
                        text: qsTr("payment.sendWhatsApp")
                        onTap: function() { root.flow.sendReceipt() }
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                    OutlineButton {
                        objectName: root.flow.hasReceiptPrinter ? "printReceipt" : "setupPrinter"
                        compact: true
                        iconCode: 0xE141
                        text: root.flow.hasReceiptPrinter ? qsTr("payment.printReceipt") : qsTr("printers.setupPrinter")
                        onTap: root.flow.hasReceiptPrinter ? function() { root.flow.printReceipt() }
                                                           : function() { root.flow.setupPrinter() }
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                    }
                }
                GradientButton {
                    objectName: "newSale"
                    text: qsTr("payment.newSale")
                    gradientColors: root.blueGradient
                    Layout.fillWidth: true
                    onClicked: root.flow.newSale()
                }
            }
        }
    }
}
