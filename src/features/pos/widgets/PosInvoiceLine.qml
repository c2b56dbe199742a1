import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One line of the invoice cart: from `wideFrom` of its own width with the thumbnail and a price
// column, narrower with the price folded into the detail line. The remove button is shown
// while the line is hovered or the button has the keyboard, and stays tappable while hidden.
KeyboardLineFrame {
    id: line

    required property int index
    required lineId
    required property var productId
    required property string productName
    required property var imageUrl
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
    property int wideFrom: 600
    readonly property bool wide: width >= wideFrom
    property bool hovered: hover.hovered
    readonly property int stepSize: wide ? 36 : 30

    signal fixStock(string productId)
    signal editLooseLine(string lineId)

    objectName: "invoiceLine_" + lineId
    height: box.implicitHeight
    radius: 16

    HoverHandler { id: hover }

    Rectangle {
        id: box
        width: line.width
        implicitHeight: content.implicitHeight + 20
        radius: 16
        color: line.hovered ? "#FFFFFF" : "#F8FAFC"
        border.color: line.hovered ? "#CBD5E1" : "#E2E8F0"
        Behavior on color { ColorAnimation { duration: AppMotion.duration(150) } }
        Behavior on border.color { ColorAnimation { duration: AppMotion.duration(150) } }

        ColumnLayout {
            id: content
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                ProductThumb {
                    objectName: "invoiceThumb"
                    visible: line.wide
                    imageUrl: line.imageUrl ? line.imageUrl : ""
                    size: 40
                    radius: 10
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: line.productName
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 15
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Label {
                        visible: line.wide
                        text: line.unitName
                        color: "#64748B"
                        font.pixelSize: 12
                    }
                    Label {
                        objectName: "invoiceDetail"
                        visible: !line.wide
                        Layout.fillWidth: true
                        textFormat: Text.StyledText
                        text: (line.hasListPrice ? "<s>" + line.listPriceText + "</s> " : "")
                              + "<font color='" + (line.hasListPrice ? "#DC2626" : "#64748B") + "'>"
                              + line.priceText + "</font> · " + line.unitName
                        color: "#64748B"
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
                ColumnLayout {
                    objectName: "invoicePriceColumn"
                    visible: line.wide
                    Layout.preferredWidth: 112
                    spacing: 0
                    Label {
                        visible: line.hasListPrice
                        Layout.alignment: Qt.AlignRight
                        text: line.listPriceText
                        font.strikeout: true
                        color: "#94A3B8"
                        font.pixelSize: 12
                    }
                    Label {
                        Layout.alignment: Qt.AlignRight
                        text: line.priceText
                        color: line.hasListPrice ? "#DC2626" : "#475569"
                        font.weight: Font.DemiBold
                    }
                }

                // minus, quantity, plus
                Item {
                    Layout.preferredWidth: line.wide ? 160 : 112
                    Layout.preferredHeight: line.stepSize + 8
                    Rectangle {
                        anchors.centerIn: parent
                        width: stepper.implicitWidth + 8
                        height: parent.height
                        radius: 12
                        color: "#F1F5F9"
                        RowLayout {
                            id: stepper
                            anchors.centerIn: parent
                            spacing: 2
                            PosInvoiceStep {
                                objectName: "invoiceMinus"
                                size: line.stepSize
                                iconCode: 0xE11C
                                Accessible.name: line.lineModel.stepLabel("minus")
                                onClicked: line.lineModel.decrement(line.lineId)
                            }
                            EditableQuantity {
                                objectName: "invoiceQuantity"
                                Layout.minimumWidth: line.wide ? 48 : 28
                                lineId: line.lineId
                                quantityText: line.quantityText
                                editText: line.editText
                                draft: line.keyboard && line.keyboard.inCart && line.keyboard.lineId === line.lineId
                                       ? line.keyboard.draft : undefined
                                tapHandledByHost: line.isLooseGood
                                onTapped: line.editLooseLine(line.lineId)
                                onCommitted: text => line.lineModel.commitTypedQuantity(line.lineId, text)
                            }
                            PosInvoiceStep {
                                objectName: "invoicePlus"
                                size: line.stepSize
                                iconCode: 0xE13D
                                Accessible.name: line.lineModel.stepLabel("plus")
                                onClicked: line.lineModel.increment(line.lineId)
                            }
                        }
                    }
                }

                Label {
                    objectName: "invoiceAmount"
                    Layout.preferredWidth: line.wide ? 128 : 96
                    Layout.preferredHeight: 28
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    text: line.lineTotalText
                    font.pixelSize: line.wide ? 18 : 15
                    font.weight: Font.Black
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                }

                AbstractButton {
                    id: removeButton
                    objectName: "invoiceRemove"
                    implicitWidth: line.wide ? 36 : 32
                    implicitHeight: implicitWidth
                    hoverEnabled: true
                    focusPolicy: Qt.TabFocus
                    opacity: line.hovered || activeFocus ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: AppMotion.duration(150) } }
                    Accessible.role: Accessible.Button
                    Accessible.name: qsTr("common.delete")
                    background: Rectangle {
                        radius: 10
                        color: removeButton.hovered ? "#FEF2F2" : "transparent"
                    }
                    contentItem: AppIcon {
                        codePoint: 0xE18D
                        size: 16
                        color: removeButton.hovered ? "#DC2626" : "#94A3B8"
                    }
                    onClicked: line.lineModel.remove(line.lineId)
                }
            }

            OverstockChip {
                visible: line.overstock > 0
                compact: true
                text: line.overstockText
                showFix: line.canFixStock && line.productId !== undefined && line.productId !== null
                onFixStock: line.fixStock(line.productId)
            }
        }
    }
}
