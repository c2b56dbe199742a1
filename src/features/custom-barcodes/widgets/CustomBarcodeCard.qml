import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One custom barcode on narrow windows: the product name (with the primary chip), the code
// upper-cased, the label when there is one, the whole-number price, and a full-width print
// button that asks for the row's sticker.
Rectangle {
    id: card
    objectName: "customBarcodeCard"

    // A CustomBarcodeRow (or an object with its fields).
    required property var row
    property string title: row ? row.productName : ""

    signal printRequested(string barcode, string productName, real sellingPrice)

    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: "#FFFFFF"
    border.width: row.isPrimary ? 2 : 1
    border.color: row.isPrimary ? "#6366F1" : "#E2E8F0"

    Rectangle {
        z: -1
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: -2
        radius: parent.radius
        color: "#0A0F172A"
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        objectName: "customBarcodeTitle"
                        width: Math.min(implicitWidth, parent.width)
                        text: card.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 15
                        font.weight: Font.Bold
                        color: "#0F172A"
                    }
                    BarcodePrimaryChip { visible: card.row.isPrimary === true }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    spacing: 6
                    AppIcon { codePoint: 0xE533; size: 14; color: "#64748B" } // barcode
                    Label {
                        objectName: "customBarcodeCode"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft // mirrored: starts at the start edge whatever its script
                        text: CustomBarcodeCardRules.barcodeText(card.row.barcode)
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: "monospace"
                        font.pixelSize: 13
                        color: "#334155"
                    }
                }
                Label {
                    objectName: "customBarcodeLabel"
                    visible: CustomBarcodeCardRules.showsLabel(card.row.label)
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft // mirrored: starts at the start edge whatever its script
                    Layout.topMargin: 4
                    text: visible ? String(card.row.label) : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 12
                    color: "#94A3B8"
                }
            }
            Label {
                objectName: "customBarcodePrice"
                text: CustomBarcodeCardRules.priceText(card.row.sellingPrice)
                textFormat: Text.PlainText
                font.pixelSize: 20
                font.weight: Font.Bold
                color: "#2563EB"
            }
        }

        Button {
            id: printButton
            objectName: "customBarcodePrint"
            Layout.fillWidth: true
            implicitHeight: 48
            focusPolicy: Qt.NoFocus
            onClicked: card.printRequested(card.row.barcode, card.row.productName, card.row.sellingPrice)
            background: Rectangle { radius: 12; color: printButton.down ? "#1D4ED8" : "#2563EB" }
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE141; size: 18; color: "#FFFFFF" } // printer
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("barcode.printSticker")
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        font.weight: Font.Bold
                        color: "#FFFFFF"
                    }
                }
            }
        }
    }
}
