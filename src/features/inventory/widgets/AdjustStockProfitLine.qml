import QtQuick
import QtQuick.Layouts
import Tillora

// "Profit {{amount}} per unit" with the amount in bold green monospace.
RowLayout {
    id: line
    objectName: "adjustProfitLine"

    property string before
    property string amount
    property string after

    spacing: 6
    AppIcon { codePoint: 0xE04A; size: 12; color: "#15803D" } // arrow up
    Row {
        Layout.fillWidth: true
        Text { text: line.before; textFormat: Text.PlainText; font.pixelSize: 12; color: "#15803D" }
        Text {
            objectName: "adjustProfitAmount"
            text: line.amount
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.bold: true
            font.family: "monospace"
            color: "#15803D"
        }
        Text { text: line.after; textFormat: Text.PlainText; font.pixelSize: 12; color: "#15803D" }
    }
}
