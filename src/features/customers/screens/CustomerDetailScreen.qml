import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/customers/:id": one customer account: the due, a payment form while something is owed, and
// the history (ledger and sales). Its CustomerDetailState loads, checks and records; this view
// lays it out.
Rectangle {
    id: screen
    objectName: "customerDetailScreen"

    property var customerId: null
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= 768
    readonly property bool desk: windowWidth >= 1024
    readonly property alias detail: account

    color: "#F8FAFC"

    CustomerDetailState {
        id: account
        view: screen
        customerId: screen.customerId ? String(screen.customerId) : ""
    }
    Component.onDestruction: account.viewGone()

    PageLoader {
        objectName: "customerDetailLoader"
        visible: account.loading
        anchors.centerIn: parent
        width: parent.width
        fill: true
    }
    QueryErrorState {
        objectName: "customerDetailError"
        visible: !account.loading && account.error !== undefined && account.error !== null
        anchors.centerIn: parent
        width: Math.min(480, parent.width - 32)
        variant: "page"
        message: account.error ? account.error : ""
        onRetry: account.load()
    }

    AppRefreshIndicator {
        visible: !account.loading && account.hasCustomer
        anchors.fill: parent
        target: account
        flickable: screen.desk ? null : flick

        Flickable {
            id: flick
            objectName: "customerDetailFlick"
            // The page scrolls under the shell's top bar, never over it.
            clip: true
            anchors.fill: parent
            contentWidth: width
            contentHeight: body.implicitHeight + 48
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick

            ColumnLayout {
                id: body
                width: Math.min(1280, flick.width - (screen.wide ? 48 : 32))
                x: (flick.width - width) / 2
                y: 24
                spacing: 24

                PageHeader {
                    Layout.fillWidth: true
                    backPath: "/customers"
                    refresh: () => account.reloadFromServer()
                    titleView: Component {
                        RowLayout {
                            spacing: 14
                            Rectangle {
                                implicitWidth: 56
                                implicitHeight: 56
                                radius: 18
                                color: "#EFF6FF"
                                Label {
                                    anchors.centerIn: parent
                                    text: account.initial
                                    textFormat: Text.PlainText
                                    font.pixelSize: 22
                                    font.weight: Font.Black
                                    color: "#2563EB"
                                }
                            }
                            ColumnLayout {
                                // Beside the avatar, not pushed to the middle of the header.
                                Layout.fillWidth: true
                                spacing: 2
                                Label {
                                    objectName: "customerDetailName"
                                    Layout.fillWidth: true
                                    text: account.name
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.pixelSize: screen.wide ? 26 : 20
                                    font.weight: Font.Black
                                    color: "#0F172A"
                                }
                                Label {
                                    text: account.phoneLine
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                    color: "#64748B"
                                }
                            }
                        }
                    }
                    actions: Button {
                        id: edit
                        objectName: "customerEdit"
                        implicitHeight: 44
                        focusPolicy: Qt.NoFocus
                        onClicked: account.openEdit()
                        background: Rectangle { radius: 14; color: edit.down ? "#E2E8F0" : "#FFFFFF"; border.width: 1; border.color: "#E2E8F0" }
                        contentItem: RowLayout {
                            spacing: 8
                            AppIcon { codePoint: 0xE1F9; size: 16; color: "#334155" } // pencil
                            Label { text: qsTr("common.edit"); font.weight: Font.Bold; color: "#334155" }
                        }
                    }
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: screen.wide ? 2 : 1
                    columnSpacing: screen.desk ? 32 : 24
                    rowSpacing: 24

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: 5
                        Layout.alignment: Qt.AlignTop
                        spacing: 16

                        Rectangle {
                            objectName: "customerDueCard"
                            Layout.fillWidth: true
                            implicitHeight: dueColumn.implicitHeight + 40
                            radius: 24
                            color: "#FFFFFF"
                            border.width: 1
                            border.color: "#E2E8F0"
                            ColumnLayout {
                                id: dueColumn
                                anchors.fill: parent
                                anchors.margins: 20
                                spacing: 6
                                Label {
                                    text: qsTr("customers.total_due").toUpperCase()
                                    font.pixelSize: 11
                                    font.weight: Font.Bold
                                    color: "#64748B"
                                }
                                Label {
                                    id: dueValue
                                    objectName: "customerDueValue"
                                    text: account.dueText
                                    font.pixelSize: 34
                                    font.weight: Font.Black
                                    color: account.dueTone === "red" ? "#E11D48" : account.dueTone === "green" ? "#059669" : "#0F172A"
                                    // Scaled down to fit the card.
                                    scale: Math.min(1, dueColumn.width / Math.max(1, implicitWidth))
                                    transformOrigin: Item.Left
                                }
                            }
                        }

                        Rectangle {
                            objectName: "customerPaymentForm"
                            visible: account.showPaymentForm
                            Layout.fillWidth: true
                            implicitHeight: payColumn.implicitHeight + 40
                            radius: 24
                            color: "#FFFFFF"
                            border.width: 1
                            border.color: "#E2E8F0"

                            ColumnLayout {
                                id: payColumn
                                anchors.fill: parent
                                anchors.margins: 20
                                spacing: 8

                                component FormLabel: Label {
                                    font.pixelSize: 11
                                    font.weight: Font.Bold
                                    color: "#64748B"
                                }

                                Label {
                                    text: qsTr("customers.receive_payment").toUpperCase()
                                    font.pixelSize: 13
                                    font.weight: Font.Black
                                    color: "#0F172A"
                                }
                                FormLabel { Layout.topMargin: 8; text: qsTr("expenses.amount").toUpperCase() }
                                TextField {
                                    id: amount
                                    objectName: "customerPayAmount"
                                    Layout.fillWidth: true
                                    implicitHeight: 48
                                    leftPadding: 14
                                    rightPadding: 14
                                    placeholderText: "0"
                                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                                    font.pixelSize: 18
                                    font.weight: Font.Bold
                                    text: account.amountText
                                    onTextEdited: account.amountText = text
                                    // Enter does not submit.
                                    Keys.onReturnPressed: event => event.accepted = true
                                    Keys.onEnterPressed: event => event.accepted = true
                                    background: Rectangle {
                                        radius: 12
                                        color: "#F8FAFC"
                                        border.width: account.overDue || amount.activeFocus ? 2 : 1
                                        border.color: account.overDue ? "#E11D48" : amount.activeFocus ? "#2563EB" : "#E2E8F0"
                                    }
                                }
                                Label {
                                    objectName: "customerOverDue"
                                    visible: account.overDue
                                    Layout.fillWidth: true
                                    wrapMode: Text.Wrap
                                    text: account.overDueText
                                    font.pixelSize: 12
                                    color: "#E11D48"
                                }
                                FormLabel { Layout.topMargin: 8; text: qsTr("reports.payment_method").toUpperCase() }
                                ComboBox {
                                    id: method
                                    objectName: "customerPayMethod"
                                    Layout.fillWidth: true
                                    implicitHeight: 48
                                    model: account.methods
                                    currentIndex: Math.max(0, account.methods.indexOf(account.method))
                                    onActivated: index => account.method = account.methods[index]
                                    displayText: qsTr(TenderUi.visual(account.method).labelKey)
                                    leftPadding: LayoutMirroring.enabled ? 40 : 14
                                    rightPadding: LayoutMirroring.enabled ? 14 : 40
                                    // Drawn like the form's other fields: the chosen tender's mark and name in
                                    // a rounded box, a chevron at the end, and a white list under it.
                                    background: Rectangle {
                                        radius: 12
                                        color: "#F8FAFC"
                                        border.width: method.activeFocus || method.popup.visible ? 2 : 1
                                        border.color: method.activeFocus || method.popup.visible ? "#2563EB" : "#E2E8F0"
                                    }
                                    contentItem: RowLayout {
                                        spacing: 10
                                        TenderLogo { code: account.method; size: 20 }
                                        Label {
                                            objectName: "customerPayMethodText"
                                            Layout.fillWidth: true
                                            text: method.displayText
                                            elide: Text.ElideRight
                                            font.pixelSize: 15
                                            font.weight: Font.DemiBold
                                            color: "#0F172A"
                                        }
                                    }
                                    indicator: AppIcon {
                                        x: method.mirrored ? 14 : method.width - width - 14
                                        anchors.verticalCenter: parent.verticalCenter
                                        codePoint: 0xE06D // chevron-down
                                        size: 16
                                        color: "#64748B"
                                    }
                                    popup: Popup {
                                        y: method.height + 4
                                        width: method.width
                                        padding: 6
                                        implicitHeight: Math.min(contentItem.implicitHeight + 12, 320)
                                        contentItem: ListView {
                                            clip: true
                                            implicitHeight: contentHeight
                                            model: method.popup.visible ? method.delegateModel : null
                                            currentIndex: method.highlightedIndex
                                        }
                                        background: Rectangle {
                                            radius: 14
                                            color: "#FFFFFF"
                                            border.width: 1
                                            border.color: "#E2E8F0"
                                        }
                                    }
                                    delegate: ItemDelegate {
                                        id: methodRow
                                        required property var modelData
                                        required property int index
                                        width: method.width - 12
                                        implicitHeight: 44
                                        highlighted: method.highlightedIndex === index
                                        background: Rectangle {
                                            radius: 10
                                            color: methodRow.modelData === account.method ? "#EFF6FF"
                                                   : methodRow.highlighted || methodRow.down ? "#F1F5F9" : "transparent"
                                        }
                                        contentItem: RowLayout {
                                            spacing: 10
                                            TenderLogo { code: methodRow.modelData; size: 20 }
                                            Label {
                                                Layout.fillWidth: true
                                                text: qsTr(TenderUi.visual(methodRow.modelData).labelKey)
                                                elide: Text.ElideRight
                                                font.weight: methodRow.modelData === account.method ? Font.Bold : Font.Normal
                                                color: methodRow.modelData === account.method ? "#2563EB" : "#0F172A"
                                            }
                                        }
                                    }
                                }
                                FormLabel { Layout.topMargin: 8; text: qsTr("expenses.notes").toUpperCase() }
                                TextField {
                                    id: notes
                                    objectName: "customerPayNotes"
                                    Layout.fillWidth: true
                                    implicitHeight: 48
                                    leftPadding: 14
                                    rightPadding: 14
                                    placeholderText: qsTr("expenses.notes")
                                    background: Rectangle {
                                        radius: 12
                                        color: "#F8FAFC"
                                        border.width: notes.activeFocus ? 2 : 1
                                        border.color: notes.activeFocus ? "#2563EB" : "#E2E8F0"
                                    }
                                    text: account.notes
                                    onTextEdited: account.notes = text
                                    Keys.onReturnPressed: event => event.accepted = true
                                    Keys.onEnterPressed: event => event.accepted = true
                                }
                                Button {
                                    id: submit
                                    objectName: "customerPaySubmit"
                                    Layout.fillWidth: true
                                    Layout.topMargin: 8
                                    implicitHeight: 48
                                    enabled: account.canSubmit
                                    opacity: enabled ? 1 : 0.5
                                    focusPolicy: Qt.NoFocus
                                    onClicked: account.submit()
                                    background: Rectangle { radius: 14; color: submit.down ? "#047857" : "#059669" }
                                    contentItem: RowLayout {
                                        spacing: 8
                                        Item { Layout.fillWidth: true }
                                        AppSpinner { visible: account.submitting; color: "#FFFFFF"; implicitWidth: 16; implicitHeight: 16 }
                                        Label { text: qsTr("customers.receive_payment"); font.weight: Font.Bold; color: "#FFFFFF" }
                                        Item { Layout.fillWidth: true }
                                    }
                                }
                            }
                        }
                    }

                    Rectangle {
                        objectName: "customerHistory"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 7
                        Layout.alignment: Qt.AlignTop
                        implicitHeight: Math.max(400, history.implicitHeight + 40)
                        radius: 24
                        color: "#FFFFFF"
                        border.width: 1
                        border.color: "#E2E8F0"

                        ColumnLayout {
                            id: history
                            anchors.fill: parent
                            anchors.margins: 20
                            spacing: 16

                            RowLayout {
                                Layout.fillWidth: !screen.wide
                                spacing: 6
                                Repeater {
                                    model: [{ key: "ledger", label: qsTr("customers.ledger") }, { key: "sales", label: qsTr("sidebar.sales") }]
                                    delegate: AbstractButton {
                                        id: tab
                                        required property var modelData
                                        objectName: "customerTab_" + modelData.key
                                        readonly property bool current: account.tab === modelData.key
                                        Layout.fillWidth: !screen.wide
                                        Layout.preferredWidth: screen.wide ? implicitWidth : 1
                                        implicitWidth: tabLabel.implicitWidth + 32
                                        implicitHeight: 40
                                        focusPolicy: Qt.NoFocus
                                        onClicked: account.tab = modelData.key
                                        background: Rectangle { radius: 12; color: tab.current ? "#0F172A" : "#F1F5F9" }
                                        contentItem: Label {
                                            id: tabLabel
                                            text: tab.modelData.label.toUpperCase()
                                            horizontalAlignment: Text.AlignHCenter
                                            verticalAlignment: Text.AlignVCenter
                                            font.pixelSize: 12
                                            font.weight: Font.Bold
                                            color: tab.current ? "#FFFFFF" : "#475569"
                                        }
                                    }
                                }
                            }

                            component EmptyHistory: ColumnLayout {
                                property string text
                                property int icon
                                Layout.fillWidth: true
                                Layout.topMargin: 48
                                spacing: 10
                                AppIcon { Layout.alignment: Qt.AlignHCenter; codePoint: parent.icon; size: 32; color: "#CBD5E1" }
                                Label { Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; text: parent.text; color: "#94A3B8" }
                            }

                            component HistoryRow: Rectangle {
                                id: hrow
                                property var entry
                                property int icon
                                property color tone: "#0F172A"
                                property bool tappable: false
                                signal tapped()
                                Layout.fillWidth: true
                                implicitHeight: hcol.implicitHeight + 24
                                radius: 16
                                color: htap.pressed ? "#F1F5F9" : "#F8FAFC"
                                TapHandler { id: htap; enabled: hrow.tappable; onTapped: hrow.tapped() }
                                RowLayout {
                                    id: hcol
                                    anchors.fill: parent
                                    anchors.margins: 12
                                    spacing: 12
                                    Rectangle {
                                        implicitWidth: 36
                                        implicitHeight: 36
                                        radius: 12
                                        color: Qt.rgba(hrow.tone.r, hrow.tone.g, hrow.tone.b, 0.1)
                                        AppIcon { anchors.centerIn: parent; codePoint: hrow.icon; size: 16; color: hrow.tone }
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 4
                                        Label {
                                            Layout.fillWidth: true
                                            text: hrow.entry.title
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.weight: Font.Bold
                                            color: "#0F172A"
                                        }
                                        Flow {
                                            Layout.fillWidth: true
                                            spacing: 6
                                            Label { text: hrow.entry.date; textFormat: Text.PlainText; font.pixelSize: 12; color: "#64748B" }
                                            Rectangle {
                                                visible: hrow.entry.chip !== ""
                                                implicitWidth: chipText.implicitWidth + 12
                                                implicitHeight: chipText.implicitHeight + 4
                                                radius: height / 2
                                                color: "#F1F5F9"
                                                Label { id: chipText; anchors.centerIn: parent; text: hrow.entry.chip; font.pixelSize: 10; font.weight: Font.Bold; color: "#475569" }
                                            }
                                            Label { visible: hrow.entry.user !== ""; text: hrow.entry.user; textFormat: Text.PlainText; font.pixelSize: 12; color: "#64748B" }
                                        }
                                    }
                                    Label {
                                        text: hrow.entry.amount
                                        font.pixelSize: 15
                                        font.weight: Font.Black
                                        color: hrow.tone
                                    }
                                }
                            }

                            ColumnLayout {
                                objectName: "customerLedger"
                                visible: account.tab === "ledger"
                                Layout.fillWidth: true
                                spacing: 12
                                EmptyHistory {
                                    objectName: "customerLedgerEmpty"
                                    Layout.fillWidth: true
                                    visible: account.ledgerRows.length === 0
                                    text: qsTr("customers.noTransactions")
                                    icon: 0xE1F5 // history
                                }
                                // A plain Column holds the rows: a Repeater whose model changes must not sit
                                // directly in a layout.
                                Column {
                                    Layout.fillWidth: true
                                    spacing: 12
                                    Repeater {
                                        model: account.ledgerRows
                                        delegate: HistoryRow {
                                            required property var modelData
                                            width: parent ? parent.width : 0
                                            entry: modelData
                                            icon: modelData.credit ? 0xE04D : 0xE043
                                            tone: modelData.credit ? "#E11D48" : "#059669"
                                        }
                                    }
                                }
                            }
                            ColumnLayout {
                                objectName: "customerSales"
                                visible: account.tab === "sales"
                                Layout.fillWidth: true
                                spacing: 12
                                EmptyHistory {
                                    objectName: "customerSalesEmpty"
                                    Layout.fillWidth: true
                                    visible: account.saleRows.length === 0
                                    text: qsTr("customers.noSalesYet")
                                    icon: 0xE3D3 // receipt
                                }
                                Column {
                                    Layout.fillWidth: true
                                    spacing: 12
                                    Repeater {
                                        model: account.saleRows
                                        delegate: HistoryRow {
                                            required property var modelData
                                            required property int index
                                            width: parent ? parent.width : 0
                                            entry: modelData
                                            icon: 0xE3D3
                                            tappable: true
                                            onTapped: {
                                                const target = account.saleLocation(index)
                                                if (target !== "" && AppRouter)
                                                    AppRouter.goWithReturn(target)
                                            }
                                        }
                                    }
                                }
                            }
                            Item { Layout.fillHeight: true }
                        }
                    }
                }
            }
        }
    }
}
