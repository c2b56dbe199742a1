import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The invoice-style cart: one large line per cart line in cart order, above a foot with the
// subtotal, the discount, tax, the total and the two pay buttons. It keeps its own discount
// draft and loads its own discount limit, so the full bill can show a second one over the
// screen. Every change goes through the cart; paying, the stock fix and a loose line's numpad
// are the host's (its signals). Remove and clear act at once: the cart can be filled again in
// a tap, and a question at the counter costs more than it saves.
Item {
    id: panel
    objectName: "cartFirstPanel"

    property CartProvider cart: null
    property PosKeyboard keyboard: null
    property bool canFixStock: false
    readonly property alias lines: invoiceModel
    readonly property alias discount: discountDraft
    readonly property int discountLimitPercent: limitLoader.limitPercent
    // Lines from this width on show the thumbnail and the price column; the foot puts money
    // and total side by side from footWideFrom.
    readonly property int lineWideFrom: 600
    readonly property int footWideFrom: 680

    signal pay()
    signal quickCash()
    signal fixStock(string productId)
    signal editLooseLine(string lineId)

    CartLinesModel {
        id: invoiceModel
        cart: panel.cart
    }
    DiscountLimitLoader {
        id: limitLoader
    }
    DiscountDraft {
        id: discountDraft
        cart: panel.cart
        limitPercent: panel.discountLimitPercent
    }
    Component.onDestruction: discountDraft.dispose()

    // ---- the lines area: whatever the foot leaves, never less than 88
    Item {
        id: linesArea
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: foot.top }
        clip: true

        Flickable {
            objectName: "invoiceEmpty"
            visible: invoiceModel.isEmpty
            anchors.fill: parent
            contentHeight: Math.max(height, emptyColumn.implicitHeight + 32)
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: emptyColumn
                anchors.centerIn: parent
                width: Math.min(320, parent.width - 32)
                spacing: 8
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 88
                    implicitHeight: 88
                    radius: 24
                    color: "#F1F5F9"
                    AppIcon {
                        anchors.centerIn: parent
                        codePoint: 0xE15C // shopping-cart
                        size: 44
                        color: "#94A3B8"
                    }
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: qsTr("pos.emptyCart")
                    font.pixelSize: 17
                    font.bold: true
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
        }

        ListView {
            id: invoiceLines
            objectName: "invoiceLines"
            visible: !invoiceModel.isEmpty
            anchors.fill: parent
            anchors.margins: 12
            spacing: 8
            clip: true
            model: invoiceModel
            delegate: PosInvoiceLine {
                width: ListView.view.width
                keyboard: panel.keyboard
                canFixStock: panel.canFixStock
                lineModel: invoiceModel
                wideFrom: panel.lineWideFrom
                onFixStock: productId => panel.fixStock(productId)
                onEditLooseLine: lineId => panel.editLooseLine(lineId)
            }
        }
    }

    // ---- the foot: at most the panel's height less 88, scrolling inside when taller
    Flickable {
        id: foot
        objectName: "invoiceFoot"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: Math.min(footColumn.implicitHeight, PosBodyLayout.invoiceFootMaxHeight(panel.height))
        contentHeight: footColumn.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        readonly property bool wide: width >= panel.footWideFrom

        Rectangle {
            width: foot.width
            height: Math.max(foot.height, footColumn.implicitHeight)
            color: "#FFFFFF"
            Rectangle { width: parent.width; height: 1; color: "#E2E8F0" }
        }

        ColumnLayout {
            id: footColumn
            width: foot.width
            spacing: 0

            GridLayout {
                objectName: "invoiceFootRow"
                Layout.fillWidth: true
                Layout.margins: 16
                Layout.bottomMargin: 12
                columns: foot.wide ? 3 : 2
                columnSpacing: 16
                rowSpacing: 12

                // subtotal, discount, exclusive tax
                ColumnLayout {
                    objectName: "invoiceMoney"
                    Layout.row: 0
                    Layout.column: 0
                    Layout.columnSpan: foot.wide ? 1 : 2
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignBottom | Qt.AlignLeft
                    spacing: 8
                    RowLayout {
                        spacing: 8
                        Label {
                            Layout.preferredWidth: 80
                            text: qsTr("pos.subtotal")
                            color: "#64748B"
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                        }
                        Label {
                            objectName: "invoiceSubtotal"
                            Layout.fillWidth: true
                            text: invoiceModel.subtotalText
                            font.bold: true

                            elide: Text.ElideRight
                        }
                    }
                    InlineDiscountRow {
                        draft: discountDraft
                        label: qsTr("pos.discount")
                        labelWidth: 80
                        fieldWidth: 112
                        onToggleMode: discountDraft.toggleMode()
                    }
                    RowLayout {
                        objectName: "invoiceExclusiveTax"
                        visible: invoiceModel.showExclusiveTax
                        spacing: 8
                        Label {
                            Layout.preferredWidth: 80
                            text: invoiceModel.exclusiveTaxText
                            textFormat: Text.PlainText
                            color: "#64748B"
                            font.pixelSize: 13
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                        }
                        Label { text: invoiceModel.taxAmountText; }
                    }
                }

                AbstractButton {
                    id: clearButton
                    objectName: "invoiceClear"
                    visible: !invoiceModel.isEmpty
                    Layout.row: foot.wide ? 0 : 1
                    Layout.column: foot.wide ? 1 : 0
                    Layout.alignment: Qt.AlignBottom | Qt.AlignLeft
                    implicitHeight: 40
                    implicitWidth: clearRow.implicitWidth + 24
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    Accessible.name: qsTr("pos.clearCart")
                    background: Rectangle {
                        radius: 12
                        color: clearButton.hovered ? "#FEF2F2" : "#FFFFFF"
                        border.color: clearButton.hovered ? "#FECACA" : "#E2E8F0"
                    }
                    contentItem: Item {
                        RowLayout {
                            id: clearRow
                            anchors.centerIn: parent
                            spacing: 6
                            AppIcon { codePoint: 0xE18D; size: 14; color: clearButton.hovered ? "#DC2626" : "#64748B" }
                            Label {
                                text: qsTr("pos.clearCart").toUpperCase()
                                font.pixelSize: 12
                                font.weight: Font.Bold
                                color: clearButton.hovered ? "#DC2626" : "#475569"
                            }
                        }
                    }
                    onClicked: invoiceModel.clearCart()
                }

                ColumnLayout {
                    objectName: "invoiceTotal"
                    Layout.row: foot.wide ? 0 : 1
                    Layout.column: foot.wide ? 2 : 1
                    Layout.fillWidth: !foot.wide
                    Layout.maximumWidth: 260
                    Layout.alignment: Qt.AlignBottom | Qt.AlignRight
                    spacing: 0
                    Label {
                        Layout.alignment: Qt.AlignRight
                        text: qsTr("pos.total").toUpperCase()
                        color: "#64748B"
                        font.pixelSize: 11
                        font.weight: Font.Bold
                        font.letterSpacing: 1
                    }
                    Label {
                        objectName: "invoiceTotalText"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 260
                        Layout.preferredHeight: 48
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        text: invoiceModel.totalText
                        font.pixelSize: 40
                        font.weight: Font.Black

                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 16
                    }
                    Label {
                        objectName: "invoiceInclusiveTax"
                        visible: invoiceModel.showInclusiveTax
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        text: invoiceModel.inclusiveTaxText
                        textFormat: Text.PlainText
                        color: "#64748B"
                        font.pixelSize: 11
                        elide: Text.ElideRight
                    }
                }
            }

            BigPayButtons {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                buttonsEnabled: !invoiceModel.isEmpty
                onQuickCash: panel.quickCash()
                onContinueToPay: panel.pay()
            }
        }
    }
}
