import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// "/purchases/:id": one stock purchase with its figures, lines, payments and notes, and the
// actions the user's role allows. Its PurchaseDetailState loads, decides and acts; this view
// lays it out.
Rectangle {
    id: screen
    objectName: "purchaseDetailScreen"

    // "id" is reserved in QML: the route hands the decoded id in as purchaseId.
    property var purchaseId: null
    readonly property real windowWidth: Window.window ? Window.window.width : width
    readonly property bool wide: windowWidth >= detailState.wideFrom
    readonly property bool padded: windowWidth >= detailState.paddedFrom
    readonly property alias pageState: detailState

    readonly property color paidColor: "#059669"
    readonly property color owingColor: "#E11D48"
    readonly property color mutedColor: "#94A3B8"
    readonly property color inkColor: "#0F172A"
    readonly property color lineColor: "#E2E8F0"

    color: "#F8FAFC"

    PurchaseDetailState {
        id: detailState
        view: screen
        purchaseId: screen.purchaseId ? String(screen.purchaseId) : ""
    }
    Component.onDestruction: detailState.viewGone()

    PageLoader {
        objectName: "purchaseDetailLoader"
        visible: detailState.loading
        anchors.centerIn: parent
        width: parent.width
        message: qsTr("purchases.loading")
    }

    QueryErrorState {
        objectName: "purchaseDetailError"
        visible: !detailState.loading && !detailState.hasDetail
        anchors.centerIn: parent
        width: Math.min(480, parent.width - 48)
        variant: "page"
        message: detailState.error ? detailState.error : ""
        onRetry: detailState.retry()
    }

    component CircleIconButton: AbstractButton {
        id: circle
        property int glyph
        property color tone: screen.inkColor
        implicitWidth: 48
        implicitHeight: 48
        focusPolicy: Qt.NoFocus
        scale: pressed ? 0.95 : 1
        Behavior on scale { NumberAnimation { duration: AppMotion.duration(100) } }
        background: Rectangle {
            radius: width / 2
            color: circle.pressed ? "#F1F5F9" : "#FFFFFF"
            border.width: 1
            border.color: screen.lineColor
        }
        contentItem: Item {
            AppIcon { anchors.centerIn: parent; codePoint: circle.glyph; size: 20; color: circle.tone }
        }
    }

    component EditButton: CircleIconButton {
        glyph: 0xE1F9 // pencil
        Accessible.name: qsTr("purchases.editDetails")
        onClicked: detailState.openEdit()
    }
    component DeleteButton: CircleIconButton {
        glyph: 0xE18E // trash
        tone: screen.owingColor
        Accessible.name: qsTr("common.delete")
        onClicked: detailState.confirmDelete()
    }

    // From 640 px: handed to the header as its actions (held here, not a child of the page).
    property Item headerActions: Row {
        objectName: "purchaseHeaderActions"
        visible: screen.wide
        spacing: 8
        PurchaseStatusBadge { anchors.verticalCenter: parent.verticalCenter; status: detailState.status }
        EditButton { objectName: "purchaseEdit"; visible: detailState.canOperate }
        DeleteButton { objectName: "purchaseDelete"; visible: detailState.canManage }
    }

    component SectionLabel: Label {
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.Black
        font.letterSpacing: 0.6
        color: "#64748B"
        leftPadding: 4
    }

    component Divider: Rectangle {
        height: 1
        color: "#F1F5F9"
    }

    component IconTile: Rectangle {
        property int glyph
        property color tone: "#64748B"
        implicitWidth: 48
        implicitHeight: 48
        radius: 14
        color: Qt.rgba(tone.r, tone.g, tone.b, 0.1)
        AppIcon { anchors.centerIn: parent; codePoint: parent.glyph; size: 20; color: parent.tone }
    }

    AppRefreshIndicator {
        visible: !detailState.loading && detailState.hasDetail
        anchors.fill: parent
        target: detailState
        flickable: flick

        Flickable {
            id: flick
            objectName: "purchaseDetailFlick"
            clip: true
            anchors.fill: parent
            contentWidth: width
            contentHeight: body.implicitHeight + (screen.padded ? 48 : 32)
            // Pullable even when the page is short.
            boundsBehavior: Flickable.DragOverBounds
            flickableDirection: Flickable.VerticalFlick
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                readonly property real inset: screen.padded ? 24 : 16
                width: Math.min(detailState.maxContentWidth, flick.width - inset * 2)
                x: (flick.width - width) / 2
                y: inset
                spacing: 0

                PageHeader {
                    id: header
                    objectName: "purchaseDetailHeader"
                    Layout.fillWidth: true
                    title: detailState.title
                    subtitle: detailState.subtitle
                    backPath: "/purchases"
                    refresh: () => detailState.reloadFromServer()
                    titleView: detailState.titleIsLink ? linkTitle : null
                    actions: screen.wide ? screen.headerActions : null

                    Component {
                        id: linkTitle
                        AbstractButton {
                            id: link
                            objectName: "purchaseSupplierLink"
                            width: parent ? parent.width : implicitWidth
                            implicitHeight: linkRow.implicitHeight
                            focusPolicy: Qt.NoFocus
                            Accessible.role: Accessible.Link
                            Accessible.name: detailState.title
                            onClicked: detailState.openSupplier()
                            contentItem: RowLayout {
                                id: linkRow
                                spacing: 6
                                Label {
                                    objectName: "purchaseDetailTitle"
                                    Layout.maximumWidth: link.width - 26
                                    text: detailState.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.family: AppTheme.displayFont
                                    font.pixelSize: detailState.titleSize(screen.windowWidth)
                                    font.weight: Font.Black
                                    font.underline: link.hovered
                                    color: link.pressed ? AppTheme.primary : screen.inkColor
                                }
                                AppIcon { codePoint: 0xE06F; size: 18; color: "#64748B" } // chevron-right
                                Item { Layout.fillWidth: true }
                            }
                        }
                    }
                }

                // Below 640 px the actions sit in a row of their own.
                Row {
                    objectName: "purchaseMobileActions"
                    visible: !screen.wide
                    Layout.topMargin: 16
                    spacing: 0
                    EditButton { objectName: "purchaseMobileEdit"; visible: detailState.canOperate }
                    Item { width: 8; height: 1; visible: detailState.canOperate && detailState.canManage }
                    DeleteButton { objectName: "purchaseMobileDelete"; visible: detailState.canManage }
                    Item { width: 10; height: 1; visible: detailState.canOperate || detailState.canManage }
                    PurchaseStatusBadge { anchors.verticalCenter: parent.verticalCenter; status: detailState.status }
                }

                // ---- money summary
                RowLayout {
                    id: money
                    objectName: "purchaseMoneySummary"
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    spacing: screen.wide ? 16 : 8

                    Repeater {
                        id: cards
                        model: detailState.moneyCards
                        delegate: Rectangle {
                            id: card
                            required property var modelData
                            readonly property real pad: screen.wide ? 20 : 16
                            readonly property color tone: modelData.tone === "paid" ? screen.paidColor
                                                        : modelData.tone === "owing" ? screen.owingColor
                                                        : modelData.tone === "muted" ? screen.mutedColor
                                                        : screen.inkColor
                            objectName: "purchaseMoney_" + modelData.key
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            // Equal heights: each fills the row, which is as high as the tallest.
                            Layout.fillHeight: true
                            implicitHeight: cardColumn.implicitHeight + pad * 2
                            radius: 20
                            color: "#FFFFFF"
                            border.width: 1
                            border.color: screen.lineColor

                            Column {
                                id: cardColumn
                                x: card.pad
                                y: card.pad
                                width: card.width - card.pad * 2
                                spacing: 6
                                Label {
                                    width: parent.width
                                    text: card.modelData.label
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.pixelSize: screen.wide ? 12 : 10
                                    font.weight: Font.Bold
                                    font.letterSpacing: 0.4
                                    color: "#64748B"
                                }
                                Item {
                                    width: parent.width
                                    height: amountText.implicitHeight
                                    Label {
                                        id: amountText
                                        objectName: "purchaseMoneyValue_" + card.modelData.key
                                        text: card.modelData.value
                                        textFormat: Text.PlainText
                                        font.pixelSize: screen.wide ? 28 : 20
                                        font.weight: Font.Black
                                                                                color: card.tone
                                        // Scaled down to fit the card's width.
                                        scale: Math.min(1, parent.width / Math.max(1, implicitWidth))
                                        transformOrigin: Item.Left
                                    }
                                }
                            }
                        }
                    }
                }

                BounceTap {
                    id: payTap
                    objectName: "purchaseRecordPayment"
                    visible: detailState.showRecordPayment
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    implicitHeight: 56
                    onTapped: detailState.openPayment()
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("purchases.recordPayment")
                    Rectangle {
                        width: payTap.width
                        height: 56
                        radius: 16
                        color: screen.paidColor
                        RowLayout {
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

                // ---- lines
                SectionLabel {
                    objectName: "purchaseItemsLabel"
                    Layout.topMargin: 32
                    text: detailState.itemsLabel
                }
                Rectangle {
                    objectName: "purchaseItemList"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    implicitHeight: itemColumn.implicitHeight
                    radius: 20
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: screen.lineColor
                    clip: true

                    Column {
                        id: itemColumn
                        width: parent.width
                        Repeater {
                            model: detailState.items
                            delegate: Column {
                                id: itemRow
                                required property var modelData
                                required property int index
                                width: itemColumn.width
                                Divider { width: parent.width; visible: itemRow.index > 0 }
                                RowLayout {
                                    objectName: "purchaseItem" + itemRow.index
                                    x: 16
                                    width: parent.width - 32
                                    height: implicitHeight + 32
                                    spacing: 14
                                    IconTile { glyph: 0xE129; tone: "#6366F1" } // package
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 4
                                        Label {
                                            Layout.fillWidth: true
                                            text: itemRow.modelData.name
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            font.pixelSize: 15
                                            font.weight: Font.Bold
                                            color: screen.inkColor
                                        }
                                        Label {
                                            Layout.fillWidth: true
                                            text: itemRow.modelData.quantityLine
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.pixelSize: 11
                                            font.weight: Font.Bold
                                            color: "#64748B"
                                        }
                                        Rectangle {
                                            objectName: "purchaseItemBar" + itemRow.index
                                            Layout.fillWidth: true
                                            Layout.topMargin: 4
                                            implicitHeight: 4
                                            radius: 2
                                            color: "#F1F5F9"
                                            Rectangle {
                                                width: parent.width * itemRow.modelData.fraction
                                                height: parent.height
                                                radius: 2
                                                color: itemRow.modelData.settled ? screen.paidColor : "#F59E0B"
                                            }
                                        }
                                    }
                                    ColumnLayout {
                                        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                                        spacing: 2
                                        Label {
                                            Layout.alignment: Qt.AlignRight
                                            text: itemRow.modelData.total
                                            textFormat: Text.PlainText
                                            font.pixelSize: 15
                                            font.weight: Font.Black
                                                                                        color: screen.inkColor
                                        }
                                        Label {
                                            objectName: "purchaseItemDue" + itemRow.index
                                            Layout.alignment: Qt.AlignRight
                                            text: itemRow.modelData.dueLine
                                            textFormat: Text.PlainText
                                            font.pixelSize: 11
                                            font.weight: Font.Bold
                                            color: itemRow.modelData.settled ? screen.paidColor : screen.owingColor
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
                Label {
                    objectName: "purchaseUnallocated"
                    visible: detailState.unallocatedText !== ""
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    leftPadding: 4
                    text: detailState.unallocatedText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: "#B45309"
                }

                // ---- payments
                SectionLabel {
                    objectName: "purchasePaymentsLabel"
                    Layout.topMargin: 32
                    text: detailState.paymentsLabel
                }
                Rectangle {
                    objectName: "purchaseNoPayments"
                    visible: detailState.payments.length === 0
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    implicitHeight: 140
                    radius: 20
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: screen.lineColor
                    Column {
                        anchors.centerIn: parent
                        spacing: 10
                        AppIcon { anchors.horizontalCenter: parent.horizontalCenter; codePoint: 0xE1F5; size: 36; color: "#CBD5E1" } // history
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: qsTr("purchases.noPayments")
                            font.pixelSize: 14
                            color: "#94A3B8"
                        }
                    }
                }
                Rectangle {
                    objectName: "purchasePaymentList"
                    visible: detailState.payments.length > 0
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    implicitHeight: paymentColumn.implicitHeight
                    radius: 20
                    color: "#FFFFFF"
                    border.width: 1
                    border.color: screen.lineColor
                    clip: true

                    Column {
                        id: paymentColumn
                        width: parent.width
                        Repeater {
                            model: detailState.payments
                            delegate: Column {
                                id: payRow
                                required property var modelData
                                required property int index
                                width: paymentColumn.width
                                Divider { width: parent.width; visible: payRow.index > 0 }
                                Item {
                                    objectName: "purchasePayment" + payRow.index
                                    width: parent.width
                                    height: payLine.implicitHeight + 40
                                RowLayout {
                                    id: payLine
                                    x: 20
                                    y: 20
                                    width: parent.width - 40
                                    spacing: 14
                                    IconTile { Layout.alignment: Qt.AlignTop; glyph: 0xE204; tone: screen.paidColor } // wallet
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        Layout.alignment: Qt.AlignTop
                                        spacing: 0
                                        Label {
                                            text: payRow.modelData.amount
                                            textFormat: Text.PlainText
                                            font.pixelSize: 16
                                            font.weight: Font.Black
                                                                                        color: screen.paidColor
                                        }
                                        Flow {
                                            Layout.fillWidth: true
                                            Layout.topMargin: 4
                                            spacing: 6
                                            Repeater {
                                                model: payRow.modelData.meta
                                                delegate: Row {
                                                    required property string modelData
                                                    required property int index
                                                    spacing: 6
                                                    Rectangle {
                                                        visible: index > 0
                                                        width: 3
                                                        height: 3
                                                        radius: 1.5
                                                        anchors.verticalCenter: parent.verticalCenter
                                                        color: "#CBD5E1"
                                                    }
                                                    Label {
                                                        text: modelData
                                                        textFormat: Text.PlainText
                                                        font.pixelSize: 11
                                                        font.weight: Font.Bold
                                                        color: "#94A3B8"
                                                    }
                                                }
                                            }
                                        }
                                        Flow {
                                            objectName: "purchasePaymentChips" + payRow.index
                                            visible: payRow.modelData.chips.length > 0
                                            Layout.fillWidth: true
                                            Layout.topMargin: 8
                                            spacing: 4
                                            Label {
                                                height: 22
                                                verticalAlignment: Text.AlignVCenter
                                                rightPadding: 2
                                                text: qsTr("purchases.allocatedTo")
                                                font.pixelSize: 11
                                                color: "#64748B"
                                            }
                                            Repeater {
                                                model: payRow.modelData.chips
                                                delegate: Rectangle {
                                                    required property string modelData
                                                    width: chipText.implicitWidth + 16
                                                    height: 22
                                                    radius: 11
                                                    color: "#ECFDF5"
                                                    border.width: 1
                                                    border.color: "#A7F3D0"
                                                    Label {
                                                        id: chipText
                                                        anchors.centerIn: parent
                                                        text: parent.modelData
                                                        textFormat: Text.PlainText
                                                        font.pixelSize: 11
                                                        font.weight: Font.DemiBold
                                                        color: "#047857"
                                                    }
                                                }
                                            }
                                        }
                                        Label {
                                            visible: payRow.modelData.notes !== ""
                                            Layout.fillWidth: true
                                            Layout.topMargin: 8
                                            text: payRow.modelData.notes
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            maximumLineCount: 1
                                            font.pixelSize: 13
                                            font.italic: true
                                            color: "#475569"
                                        }
                                    }
                                    CircleIconButton {
                                        objectName: "purchaseUndo" + payRow.index
                                        visible: payRow.modelData.canUndo
                                        Layout.alignment: Qt.AlignTop
                                        Layout.leftMargin: -2
                                        glyph: 0xE2A1 // undo
                                        tone: "#64748B"
                                        Accessible.name: payRow.modelData.undoLabel
                                        onClicked: detailState.confirmUndoPayment(payRow.modelData.id)
                                    }
                                }
                                }
                            }
                        }
                    }
                }
                Label {
                    objectName: "purchaseUndoHint"
                    visible: detailState.showUndoHint
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    leftPadding: 4
                    text: qsTr("purchases.undoWindowHint")
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: "#94A3B8"
                }

                // ---- notes
                SectionLabel {
                    visible: detailState.notesText !== ""
                    Layout.topMargin: 32
                    text: qsTr("expenses.notes").toUpperCase()
                }
                Rectangle {
                    objectName: "purchaseNotes"
                    visible: detailState.notesText !== ""
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    implicitHeight: notesLabel.implicitHeight + 32
                    radius: 20
                    color: "#F1F5F9"
                    Label {
                        id: notesLabel
                        x: 16
                        y: 16
                        width: parent.width - 32
                        text: detailState.notesText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        font.italic: true
                        color: "#334155"
                    }
                }

                // ---- footer
                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 24
                    implicitHeight: 1
                    color: screen.lineColor
                }
                Label {
                    objectName: "purchaseFooter"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    horizontalAlignment: Text.AlignHCenter
                    text: detailState.footerText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    font.letterSpacing: 0.5
                    color: "#94A3B8"
                }
            }
        }
    }
}
