import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The cart column from which a sale is paid: the active cart's lines with their quantity
// controls, then the summary and the pay buttons. It changes the cart only through the
// cart's own operations; paying, quick cash, the stock fix and a loose line's numpad are the
// host's (its signals).
Item {
    id: panel

    // A summary label whose box holds its ink: Nastaliq draws some letters past their advance
    // ("کل" of the total ran past the panel's edge) and higher than the face's line, so the box
    // takes the overhang as padding and the ink's height as its own.
    component InkLabel: Label {
        id: inkLabel
        TextMetrics {
            id: ink
            font: inkLabel.font
            text: inkLabel.text
        }
        // Left of the text's origin, and right of its advance.
        leftPadding: Math.max(0, Math.ceil(-ink.tightBoundingRect.x))
        rightPadding: Math.max(0, Math.ceil(ink.tightBoundingRect.x + ink.tightBoundingRect.width - ink.advanceWidth))
        topPadding: Math.max(0, Math.ceil((ink.tightBoundingRect.height - contentHeight) / 2))
        bottomPadding: topPadding
    }

    property CartProvider cart: null
    property PosKeyboard keyboard: null
    // "wide" rows, or compact ones.
    property string density: "compact"
    // The host offers the stock fix (the user may adjust stock).
    property bool canFixStock: false
    readonly property bool wide: density === "wide"
    readonly property alias lines: lineModel
    // Rows built so far (each row is built once and then kept up to date).
    property int rowsBuilt: 0
    // The user's discount limit, loaded once while the panel lives.
    readonly property int discountLimitPercent: limitLoader.limitPercent

    signal pay()
    signal quickCash()
    signal fixStock(string productId)
    signal editLooseLine(string lineId)

    CartLinesModel {
        id: lineModel
        cart: panel.cart
    }

    DiscountLimitLoader {
        id: limitLoader
    }

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "#FFFFFF"
        border.color: "#E2E8F0"
    }

    // ---- empty
    ColumnLayout {
        objectName: "cartEmptyState"
        visible: lineModel.isEmpty
        anchors.centerIn: parent
        width: Math.min(200, parent.width - 24)
        spacing: 8
        AppIcon {
            Layout.alignment: Qt.AlignHCenter
            codePoint: 0xE15C // shopping-cart
            size: 48
            color: "#CBD5E1"
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("pos.emptyCart")
            font.pixelSize: 16
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("pos.emptyCartDesc")
            color: "#64748B"
            wrapMode: Text.Wrap
        }
    }

    // ---- lines and summary
    ColumnLayout {
        visible: !lineModel.isEmpty
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        ListView {
            id: list
            objectName: "cartLines"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 72
            clip: true
            spacing: 6
            model: lineModel
            delegate: KeyboardLineFrame {
                id: row
                required property int index
                // The frame's own line id, filled from the model.
                required lineId
                required property var productId
                required property string productName
                required property var imageUrl
                required property bool hasListPrice
                required property string priceText
                required property string listPriceText
                required property string quantityText
                required property string editText
                required property string compactQuantityText
                required property string lineTotalText
                required property string unitName
                required property bool isLooseGood
                required property double overstock
                required property string overstockText

                objectName: "cartRow_" + lineId
                width: ListView.view.width
                height: rowColumn.implicitHeight
                keyboard: panel.keyboard
                radius: 12
                Component.onCompleted: panel.rowsBuilt++

                ColumnLayout {
                    id: rowColumn
                    width: row.width
                    spacing: 4

                    RowLayout {
                        Layout.fillWidth: true
                        Layout.margins: 6
                        spacing: 8

                        ProductThumb {
                            visible: panel.wide
                            imageUrl: row.imageUrl ? row.imageUrl : ""
                            size: 40
                            radius: 10
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 1
                            Label {
                                objectName: "lineName"
                                text: row.productName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.weight: Font.DemiBold
                                Layout.fillWidth: true
                            }
                            Label {
                                objectName: "lineUnit"
                                visible: panel.wide
                                text: row.unitName
                                color: "#64748B"
                                font.pixelSize: 12
                            }
                            Row {
                                visible: !panel.wide
                                spacing: 0
                                Label {
                                    visible: row.hasListPrice
                                    // The gap is padding, not a trailing space: a space at the end
                                    // of the price falls on the wrong side when the row is mirrored.
                                    text: row.listPriceText
                                    rightPadding: LayoutMirroring.enabled ? 0 : 4
                                    leftPadding: LayoutMirroring.enabled ? 4 : 0
                                    font.strikeout: true
                                    color: "#94A3B8"
                                    font.pixelSize: 12
                                }
                                Label {
                                    text: row.priceText
                                    color: row.hasListPrice ? "#DC2626" : "#64748B"
                                    font.bold: row.hasListPrice
                                    font.pixelSize: 12
                                }
                                Label {
                                    text: row.compactQuantityText
                                    color: "#64748B"
                                    font.pixelSize: 12
                                }
                            }
                        }
                        Label {
                            visible: panel.wide
                            Layout.preferredWidth: 84
                            horizontalAlignment: Text.AlignRight
                            text: row.priceText
                            color: row.hasListPrice ? "#DC2626" : "#64748B"
                        }

                        // Quantity controls.
                        RowLayout {
                            spacing: 4
                            readonly property int stepSize: panel.wide ? 36 : 28
                            Button {
                                id: minus
                                objectName: "lineMinus"
                                implicitWidth: parent.stepSize
                                implicitHeight: parent.stepSize
                                focusPolicy: Qt.NoFocus
                                Accessible.name: lineModel.stepLabel("minus")
                                contentItem: AppIcon { codePoint: 0xE11C; size: minus.width * 0.43; color: "#0F172A" }
                                onClicked: lineModel.decrement(row.lineId)
                            }
                            EditableQuantity {
                                objectName: "lineQuantity"
                                lineId: row.lineId
                                quantityText: row.quantityText
                                editText: row.editText
                                draft: panel.keyboard && panel.keyboard.inCart && panel.keyboard.lineId === row.lineId
                                       ? panel.keyboard.draft : undefined
                                tapHandledByHost: row.isLooseGood
                                onTapped: panel.editLooseLine(row.lineId)
                                onCommitted: text => lineModel.commitTypedQuantity(row.lineId, text)
                            }
                            Button {
                                id: plus
                                objectName: "linePlus"
                                implicitWidth: parent.stepSize
                                implicitHeight: parent.stepSize
                                focusPolicy: Qt.NoFocus
                                Accessible.name: lineModel.stepLabel("plus")
                                contentItem: AppIcon { codePoint: 0xE13D; size: plus.width * 0.43; color: "#0F172A" }
                                onClicked: lineModel.increment(row.lineId)
                            }
                        }

                        Label {
                            objectName: "lineTotal"
                            Layout.minimumWidth: 64
                            horizontalAlignment: Text.AlignRight
                            text: row.lineTotalText
                            font.bold: true
                            font.pixelSize: panel.wide ? 15 : 13
                        }
                        ToolButton {
                            objectName: "lineRemove"
                            focusPolicy: Qt.NoFocus
                            Accessible.role: Accessible.Button
                            Accessible.name: qsTr("common.delete")
                            contentItem: AppIcon { codePoint: 0xE18D; size: 16; color: "#94A3B8" }
                            onClicked: lineModel.remove(row.lineId)
                        }
                    }

                    OverstockChip {
                        visible: row.overstock > 0
                        Layout.fillWidth: true
                        Layout.leftMargin: 6
                        Layout.rightMargin: 6
                        Layout.bottomMargin: 4
                        text: row.overstockText
                        showFix: panel.canFixStock && row.productId !== undefined && row.productId !== null
                        onFixStock: panel.fixStock(row.productId)
                    }
                }
            }
        }

        // ---- summary: at most the panel's height less 72, scrolling inside.
        // Its clip takes in the panel's margins, where a label's strokes may reach past its start
        // (Nastaliq draws some letters well beyond their advance); the content keeps its place.
        Flickable {
            id: summaryBox
            objectName: "cartSummary"
            Layout.fillWidth: true
            Layout.leftMargin: -12
            Layout.rightMargin: -12
            Layout.preferredHeight: Math.min(summary.implicitHeight, Math.max(0, panel.height - 72))
            contentHeight: summary.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: summary
                x: 12
                width: summaryBox.width - 24
                spacing: 8

                ToolButton {
                    objectName: "clearCart"
                    Layout.alignment: Qt.AlignRight
                    focusPolicy: Qt.NoFocus
                    contentItem: RowLayout {
                        spacing: 4
                        AppIcon { codePoint: 0xE18D; size: 14; color: "#DC2626" }
                        Label {
                            text: qsTr("pos.clearCart").toUpperCase()
                            color: "#DC2626"
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                    onClicked: lineModel.clearCart()
                }
                RowLayout {
                    Layout.fillWidth: true
                    InkLabel { text: qsTr("pos.subtotal"); color: "#64748B"; Layout.fillWidth: true }
                    Label { objectName: "subtotalText"; text: lineModel.subtotalText }
                }
                // A new block (amount mode, empty field) each time the cart gets lines again.
                Loader {
                    objectName: "discountSlot"
                    active: !lineModel.isEmpty
                    visible: active
                    Layout.fillWidth: true
                    sourceComponent: DiscountBlock {
                        cart: panel.cart
                        keyboard: panel.keyboard
                        limitPercent: panel.discountLimitPercent
                    }
                }
                RowLayout {
                    objectName: "exclusiveTaxRow"
                    visible: lineModel.showExclusiveTax
                    Layout.fillWidth: true
                    Label { text: lineModel.exclusiveTaxText; textFormat: Text.PlainText; color: "#64748B"; Layout.fillWidth: true }
                    Label { text: lineModel.taxAmountText }
                }
                Rectangle { Layout.fillWidth: true; height: 1; color: "#E2E8F0" }
                RowLayout {
                    Layout.fillWidth: true
                    InkLabel {
                        objectName: "totalLabel"
                        text: qsTr("pos.total")
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        Layout.fillWidth: true
                    }
                    Label { objectName: "totalText"; text: lineModel.totalText; font.pixelSize: 22; font.bold: true }
                }
                Label {
                    objectName: "inclusiveTaxNote"
                    visible: lineModel.showInclusiveTax
                    Layout.alignment: Qt.AlignRight
                    text: lineModel.inclusiveTaxText
                    textFormat: Text.PlainText
                    color: "#64748B"
                    font.pixelSize: 11
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Button {
                        id: quickCashButton
                        objectName: "cartQuickCash"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 3
                        implicitHeight: 48
                        focusPolicy: Qt.NoFocus
                        background: Rectangle { radius: 12; color: quickCashButton.down ? "#15803D" : "#16A34A" }
                        contentItem: RowLayout {
                            spacing: 6
                            Item { Layout.fillWidth: true }
                            AppIcon { codePoint: 0xE052; size: 18; color: "#FFFFFF" }
                            Label { text: qsTr("pos.quickCash"); color: "#FFFFFF"; font.weight: Font.Bold }
                            Item { Layout.fillWidth: true }
                        }
                        onClicked: panel.quickCash()
                    }
                    Button {
                        id: payButton
                        objectName: "cartPay"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 2
                        implicitHeight: 48
                        focusPolicy: Qt.NoFocus
                        background: Rectangle { radius: 12; color: payButton.down ? "#F1F5F9" : "#FFFFFF"; border.color: "#CBD5E1" }
                        contentItem: Label {
                            text: qsTr("pos.continue")
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            font.weight: Font.Bold
                        }
                        onClicked: panel.pay()
                    }
                }
            }
        }
    }
}
