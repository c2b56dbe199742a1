import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One promotion as a table row (from 1024), in the header's weights 4 2 2 2 3 1.
Rectangle {
    id: tableRow

    required property var row
    required property var state

    objectName: "promoRow_" + row.id
    implicitHeight: cells.implicitHeight + 24
    color: row.dirty ? "#0DE11D48" : "transparent"
    opacity: row.removed ? 0.5 : 1

    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#F1F5F9" }

    RowLayout {
        id: cells
        x: 16
        width: parent.width - 32
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        PromoRowIdentity { Layout.fillWidth: true; Layout.preferredWidth: 4; row: tableRow.row }
        Label {
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            horizontalAlignment: Text.AlignRight
            text: tableRow.row.regularText
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Bold
            font.strikeout: tableRow.row.regularStruck
            color: tableRow.row.regularStruck ? "#94A3B8" : "#0F172A"
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            implicitHeight: field.implicitHeight
            PromoPriceField {
                id: field
                objectName: "promoPrice_" + tableRow.row.id
                anchors.right: parent.right
                width: Math.min(130, parent.width)
                symbol: tableRow.state.currencySymbol
                invalid: tableRow.row.invalid
                text: tableRow.state.textRevision >= 0 ? tableRow.state.priceText(tableRow.row.id) : ""
                onEdited: text => tableRow.state.editPrice(tableRow.row.id, text)
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            implicitHeight: chip.visible ? chip.implicitHeight : 1
            PromotionsChip {
                id: chip
                objectName: "promoChip"
                visible: tableRow.row.tableChip.length > 0
                width: Math.min(implicitWidth, parent.width)
                text: tableRow.row.tableChip
                tone: tableRow.row.tableChipColor || "#DC2626"
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            implicitHeight: scheduleButton.implicitHeight
            PromoScheduleButton {
                id: scheduleButton
                row: tableRow.row
                width: Math.min(implicitWidth, parent.width)
                onClicked: tableRow.state.schedule(tableRow.row.id)
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: remove.implicitHeight
            PromoRemoveButton {
                id: remove
                anchors.right: parent.right
                row: tableRow.row
                onRemove: tableRow.state.removeRow(tableRow.row.id)
                onRestore: tableRow.state.restoreRow(tableRow.row.id)
            }
        }
    }
}
