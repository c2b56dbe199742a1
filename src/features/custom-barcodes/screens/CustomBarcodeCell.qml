import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One cell of the custom-barcodes table, by column: the product name (with the primary chip),
// the barcode, the label or "—", the price with two decimals, and the print button.
Item {
    id: cell

    // Given by the table when it makes the cell.
    property var record: ({})
    property int column: 0
    property int recordIndex: -1

    signal printRequested()

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: Math.max(40, loader.implicitHeight)

    Loader {
        id: loader
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width
        sourceComponent: [nameCell, codeCell, labelCell, priceCell, actionCell][cell.column] || null
    }

    Component {
        id: nameCell
        RowLayout {
            spacing: 8
            OneLine {
                lineName: "customBarcodeRowName"
                Layout.fillWidth: true
                Layout.maximumWidth: implicitWidth
                text: cell.record.productName || ""
                font.pixelSize: 14
                font.weight: Font.Bold
                color: "#0F172A"
            }
            BarcodePrimaryChip { visible: cell.record.isPrimary === true }
        }
    }
    // One line cut with an ellipsis. The natural width is measured apart: an eliding text given
    // no room yet reports none, and the table would then give it none.
    component OneLine: Item {
        property alias text: line.text
        property alias font: line.font
        property alias color: line.color
        property alias lineName: line.objectName
        implicitWidth: Math.ceil(metrics.advanceWidth) + 1
        implicitHeight: line.implicitHeight
        TextMetrics { id: metrics; text: line.text; font: line.font }
        Label {
            id: line
            width: parent.width
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Component {
        id: codeCell
        OneLine {
            lineName: "customBarcodeRowCode"
            text: cell.record.barcode || ""
            font.family: "monospace"
            font.pixelSize: 13
            color: "#334155"
        }
    }
    Component {
        id: labelCell
        OneLine {
            lineName: "customBarcodeRowLabel"
            text: CustomBarcodeCardRules.tableLabelText(cell.record.label)
            font.pixelSize: 13
            color: CustomBarcodeCardRules.showsLabel(cell.record.label) ? "#475569" : "#94A3B8"
        }
    }
    Component {
        id: priceCell
        Label {
            objectName: "customBarcodeRowPrice"
            horizontalAlignment: Text.AlignRight
            text: CustomBarcodeCardRules.tablePriceText(cell.record.sellingPrice || 0)
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Bold
            color: "#2563EB"
        }
    }
    Component {
        id: actionCell
        Button {
            id: printButton
            objectName: "customBarcodeRowPrint"
            implicitHeight: 36
            leftPadding: 12
            rightPadding: 14
            focusPolicy: Qt.NoFocus
            onClicked: cell.printRequested()
            background: Rectangle {
                radius: 10
                color: printButton.down ? "#DBEAFE" : (printButton.hovered ? "#EFF6FF" : "#FFFFFF")
                border.color: "#BFDBFE"
            }
            contentItem: Row {
                spacing: 6
                AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE141; size: 15; color: "#2563EB" } // printer
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("barcode.printSticker")
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: "#2563EB"
                }
            }
        }
    }
}
