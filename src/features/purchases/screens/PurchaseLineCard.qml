import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One line of the new-purchase form: its number, the product (a tap picks another), and once a
// product is chosen the quantity, unit cost and selling price, the "was" chips, the line total
// and the update-stock box. The texts live in the line; this card shows them and writes edits
// back, so the totals and the card read one value.
Rectangle {
    id: card
    objectName: "purchaseLine_" + line.key

    required property PurchaseFormItem line
    required property int index
    property int lineCount: 1
    property bool wide: true

    signal pickRequested()
    signal removeRequested()
    signal updateStockToggled(bool on)

    readonly property bool named: line.productName.trim().length > 0
    readonly property bool hasProduct: line.productId.length > 0

    implicitHeight: body.implicitHeight
    radius: 20
    color: "#FFFFFF"

    component NumberBox: Rectangle {
        id: box
        property alias caption: label.caption
        property string text
        property string objectKey
        signal edited(string text)
        implicitHeight: label.implicitHeight + 48
        color: "transparent"
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            PurchaseFieldLabel { id: label }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 44
                radius: 12
                color: "#F8FAFC"
                border.width: 1
                border.color: input.activeFocus ? AppTheme.primary : "#E2E8F0"
                BareTextField {
                    id: input
                    objectName: box.objectKey
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 12
                    verticalAlignment: TextInput.AlignVCenter
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9.]*/ }
                    text: box.text
                    onTextEdited: box.edited(text)
                }
            }
        }
    }

    ColumnLayout {
        id: body
        width: parent.width
        spacing: 0

        // Header: number, product, remove.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 64
            // A blank line is its header alone: the tint takes the card's rounded shape.
            radius: card.radius
            color: card.named ? "transparent" : Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.05)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 12
                spacing: 12
                Rectangle {
                    implicitWidth: 28
                    implicitHeight: 28
                    radius: 14
                    color: "#F1F5F9"
                    Label {
                        anchors.centerIn: parent
                        text: String(card.lineCount - card.index)
                        font.pixelSize: 12
                        font.weight: Font.Bold
                        color: "#475569"
                    }
                }
                AbstractButton {
                    id: pick
                    objectName: "purchaseLinePick"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    onClicked: card.pickRequested()
                    background: null
                    contentItem: ColumnLayout {
                        spacing: 2
                        Item { Layout.fillHeight: true }
                        Label {
                            Layout.fillWidth: true
                            text: card.named ? card.line.productName : qsTr("purchases.pickProduct")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            color: card.named ? "#0F172A" : AppTheme.primary
                        }
                        Label {
                            visible: card.named
                            text: qsTr("product.stock") + ": " + card.line.stockText
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: "#64748B"
                        }
                        Item { Layout.fillHeight: true }
                    }
                }
                // A pencil on a chosen product (tap to change it), a plus on a blank line.
                AppIcon {
                    objectName: "purchaseLineMark"
                    codePoint: card.named ? 0xE1F9 : 0xE13D // pencil, plus
                    size: 16
                    color: card.named ? "#94A3B8" : AppTheme.primary
                }
                AbstractButton {
                    id: removeButton
                    objectName: "purchaseLineRemove"
                    visible: card.lineCount > 1
                    implicitWidth: 28
                    implicitHeight: 28
                    Accessible.name: qsTr("common.close")
                    onClicked: card.removeRequested()
                    background: Rectangle { radius: 14; color: removeButton.pressed ? "#FECACA" : "#FEE2E2" }
                    contentItem: AppIcon { codePoint: 0xE1B2; size: 14; color: "#DC2626" } // x
                }
            }
        }

        ColumnLayout {
            visible: card.hasProduct
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12

            NumberBox {
                Layout.fillWidth: true
                caption: qsTr("purchases.quantity")
                objectKey: "purchaseLineQuantity"
                text: card.line.quantityText
                onEdited: t => card.line.quantityText = t
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                NumberBox {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("purchases.unitCost")
                    objectKey: "purchaseLineUnitCost"
                    text: card.line.unitCostText
                    onEdited: t => card.line.unitCostText = t
                }
                NumberBox {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    caption: qsTr("product.sellingPrice")
                    objectKey: "purchaseLineSellingPrice"
                    text: card.line.sellingPriceText
                    onEdited: t => card.line.sellingPriceText = t
                }
            }
            // "Cost " and "Selling " are fixed words before the translated "was".
            Flow {
                Layout.fillWidth: true
                spacing: 8
                visible: card.line.costDiffers || card.line.sellingDiffers
                Label {
                    objectName: "purchaseLineCostWas"
                    visible: card.line.costDiffers
                    text: qsTr("purchases.costWas").replace("{{amount}}", () => card.line.costWasText)
                    textFormat: Text.PlainText
                    leftPadding: 8; rightPadding: 8; topPadding: 3; bottomPadding: 3
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: "#B45309"
                    background: Rectangle { radius: 8; color: "#FEF3C7"; border.width: 1; border.color: "#FDE68A" }
                }
                Label {
                    objectName: "purchaseLineSellingWas"
                    visible: card.line.sellingDiffers
                    text: qsTr("purchases.sellingWas").replace("{{amount}}", () => card.line.sellingWasText)
                    textFormat: Text.PlainText
                    leftPadding: 8; rightPadding: 8; topPadding: 3; bottomPadding: 3
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: "#B45309"
                    background: Rectangle { radius: 8; color: "#FEF3C7"; border.width: 1; border.color: "#FDE68A" }
                }
            }
            Rectangle {
                visible: card.line.lineTotal > 0
                Layout.fillWidth: true
                implicitHeight: 1
                color: "#E2E8F0"
            }
            RowLayout {
                objectName: "purchaseLineTotalRow"
                visible: card.line.lineTotal > 0
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: qsTr("purchases.lineTotal").toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Black
                    font.letterSpacing: 0.5
                    color: "#64748B"
                }
                Label {
                    objectName: "purchaseLineTotal"
                    text: card.line.lineTotalText
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    color: "#0F172A"
                }
            }
            AbstractButton {
                id: stockRow
                objectName: "purchaseLineUpdateStock"
                Layout.fillWidth: true
                implicitHeight: stockColumn.implicitHeight + 20
                onClicked: card.updateStockToggled(!card.line.updateStock)
                background: Rectangle {
                    radius: 12
                    color: card.line.updateStock ? "#ECFDF5" : "#F8FAFC"
                    border.width: 1
                    border.color: card.line.updateStock ? "#A7F3D0" : "#E2E8F0"
                }
                contentItem: ColumnLayout {
                    id: stockColumn
                    spacing: 4
                    RowLayout {
                        Layout.leftMargin: 8
                        CheckBox {
                            objectName: "purchaseLineUpdateStockBox"
                            checked: card.line.updateStock
                            // An undecided box counts as on.
                            onToggled: card.updateStockToggled(checkState !== Qt.Unchecked)
                        }
                        Label {
                            Layout.fillWidth: true
                            text: qsTr("inventory.updateStock")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.Bold
                            color: "#334155"
                        }
                    }
                    Label {
                        visible: card.line.updateStock
                        Layout.leftMargin: 16
                        Layout.bottomMargin: 4
                        // Styled for the green figure; "&nbsp;" keeps the spaces round the arrow.
                        textFormat: Text.StyledText
                        text: qsTr("purchases.stockNow") + ": " + card.line.stockText + "&nbsp;&nbsp;→&nbsp;&nbsp;"
                              + "<font color=\"#059669\">" + qsTr("purchases.stockAfter") + ": "
                              + card.line.stockAfterText + "</font>"
                        font.pixelSize: 12
                        color: "#64748B"
                    }
                }
            }
        }
    }

    // The frame above the contents, so no part of the card paints over it.
    Rectangle {
        anchors.fill: parent
        radius: card.radius
        color: "transparent"
        border.width: 1
        border.color: "#E2E8F0"
    }
}
