import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One 176 x 96 ticket of the dock's tape: the name, the price (or the over-stock warning with
// the stock-fix link), a small stepper and the line's amount; a delete button in the corner.
KeyboardLineFrame {
    id: ticket

    required property int index
    required lineId
    required property var productId
    required property string productName
    required property bool hasListPrice
    required property string priceText
    required property string listPriceText
    required property string quantityText
    required property string editText
    required property string lineTotalText
    required property string unitName
    required property bool isLooseGood
    required property double overstock
    required property string overstockText

    property CartLinesModel lineModel: null
    property bool canFixStock: false
    readonly property bool over: overstock > 0
    readonly property bool showFix: over && canFixStock && productId !== undefined && productId !== null

    signal fixStock(string productId)
    signal editLooseLine(string lineId)

    objectName: "tapeTicket_" + lineId
    width: 176
    height: 96
    radius: 16

    Rectangle {
        anchors.fill: parent
        radius: 16
        color: ticket.over ? "#FFFBEB" : "#FFFFFF"
        border.color: ticket.over ? "#FCD34D" : "#E2E8F0"
    }

    Label {
        x: 10
        y: 8
        width: parent.width - 10 - 30
        text: ticket.productName
        textFormat: Text.PlainText
        font.bold: true
        font.pixelSize: 13
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    Item {
        x: 10
        y: 28
        width: parent.width - 20
        height: 18

        Label {
            objectName: "ticketPrice"
            visible: !ticket.over
            anchors.fill: parent
            textFormat: Text.StyledText
            text: (ticket.hasListPrice ? "<s>" + ticket.listPriceText + "</s> <font color='#DC2626'>"
                                         + ticket.priceText + "</font>" : ticket.priceText)
                  + " · " + ticket.unitName
            color: "#64748B"
            font.pixelSize: 11
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        RowLayout {
            objectName: "ticketOverstock"
            visible: ticket.over
            anchors.fill: parent
            spacing: 4
            ToolTip.visible: overHover.hovered
            ToolTip.text: ticket.overstockText
            HoverHandler { id: overHover }
            AppIcon { codePoint: 0xE193; size: 12; color: "#D97706" }
            Label {
                objectName: "ticketFixStock"
                visible: ticket.showFix
                Layout.fillWidth: true
                text: qsTr("pos.fixStock")
                font.underline: true
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: "#B45309"
                elide: Text.ElideRight
                TapHandler { onTapped: ticket.fixStock(ticket.productId) }
            }
            Label {
                visible: !ticket.showFix
                Layout.fillWidth: true
                text: ticket.overstockText
                font.pixelSize: 11
                color: "#B45309"
                elide: Text.ElideRight
            }
        }
    }

    RowLayout {
        x: 8
        y: parent.height - height - 8
        width: parent.width - 16
        spacing: 6

        Rectangle {
            implicitWidth: steps.implicitWidth + 4
            implicitHeight: 30
            radius: 9
            color: "#F8FAFC"
            border.color: "#E2E8F0"
            RowLayout {
                id: steps
                anchors.centerIn: parent
                spacing: 0
                PosInvoiceStep {
                    objectName: "ticketMinus"
                    size: 26
                    iconCode: 0xE11C
                    Accessible.name: ticket.lineModel.stepLabel("minus")
                    onClicked: ticket.lineModel.decrement(ticket.lineId)
                }
                EditableQuantity {
                    implicitHeight: 26
                    lineId: ticket.lineId
                    quantityText: ticket.quantityText
                    editText: ticket.editText
                    draft: ticket.keyboard && ticket.keyboard.inCart && ticket.keyboard.lineId === ticket.lineId
                           ? ticket.keyboard.draft : undefined
                    tapHandledByHost: ticket.isLooseGood
                    onTapped: ticket.editLooseLine(ticket.lineId)
                    onCommitted: text => ticket.lineModel.commitTypedQuantity(ticket.lineId, text)
                }
                PosInvoiceStep {
                    objectName: "ticketPlus"
                    size: 26
                    iconCode: 0xE13D
                    Accessible.name: ticket.lineModel.stepLabel("plus")
                    onClicked: ticket.lineModel.increment(ticket.lineId)
                }
            }
        }
        Label {
            Layout.fillWidth: true
            Layout.preferredHeight: 24
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            text: ticket.lineTotalText
            font.bold: true
            font.pixelSize: 15
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
        }
    }

    AbstractButton {
        objectName: "ticketDelete"
        x: parent.width - width - 4
        y: 4
        implicitWidth: 26
        implicitHeight: 26
        focusPolicy: Qt.NoFocus
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("common.delete")
        contentItem: AppIcon { codePoint: 0xE1B2; size: 13; color: "#94A3B8" }
        onClicked: ticket.lineModel.remove(ticket.lineId)
    }
}
