import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One promotion as a card (below 1024): identity and remove, the regular price and the promo
// field, the figures and the warning, then the window with its button.
Rectangle {
    id: card

    required property var row
    required property var state

    objectName: "promoCard_" + row.id
    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: "#FFFFFF"
    border.width: row.dirty ? 2 : 1
    border.color: row.dirty ? "#FB7185" : "#E2E8F0"
    opacity: row.removed ? 0.5 : 1

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ProductThumb { imageUrl: card.row.imageUrl; size: 48; dimmed: card.row.removed }
            PromoRowIdentity { Layout.fillWidth: true; row: card.row }
            PromoRemoveButton {
                row: card.row
                onRemove: card.state.removeRow(card.row.id)
                onRestore: card.state.restoreRow(card.row.id)
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: priceRow.implicitHeight + 24
            radius: 12
            color: "#F8FAFC"
            RowLayout {
                id: priceRow
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 12
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label { text: qsTr("promo.colRegular").toUpperCase(); textFormat: Text.PlainText; font.pixelSize: 10; font.weight: Font.Bold; font.letterSpacing: 0.5; color: "#64748B" }
                    Label {
                        objectName: "promoRegular"
                        text: card.row.regularText
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        font.weight: Font.Bold
                        font.strikeout: card.row.regularStruck
                        color: card.row.regularStruck ? "#94A3B8" : "#0F172A"
                    }
                    Label {
                        visible: card.row.costText.length > 0
                        text: card.row.costText
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: "#64748B"
                    }
                }
                ColumnLayout {
                    spacing: 4
                    Label { Layout.alignment: Qt.AlignRight; text: qsTr("promo.colPromo").toUpperCase(); textFormat: Text.PlainText; font.pixelSize: 10; font.weight: Font.Bold; font.letterSpacing: 0.5; color: "#E11D48" }
                    PromoPriceField {
                        objectName: "promoPrice_" + card.row.id
                        Layout.preferredWidth: 135
                        symbol: card.state.currencySymbol
                        invalid: card.row.invalid
                        text: card.state.textRevision >= 0 ? card.state.priceText(card.row.id) : ""
                        onEdited: text => card.state.editPrice(card.row.id, text)
                    }
                }
            }
        }

        RowLayout {
            visible: card.row.stats.length > 0
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: card.row.stats
                delegate: PromoStatCell {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: modelData.label
                    value: modelData.value
                    tone: modelData.color
                }
            }
        }

        PromotionsChip {
            objectName: "promoChip"
            visible: card.row.chip.length > 0
            Layout.maximumWidth: column.width
            text: card.row.chip
            tone: card.row.chipColor || "#DC2626"
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#F1F5F9" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AppIcon { codePoint: 0xE063; size: 14; color: card.row.scheduleSet ? "#2563EB" : "#94A3B8" } // calendar
            Label {
                Layout.fillWidth: true
                text: card.row.scheduleSet ? card.row.scheduleLabel : qsTr("promo.noSchedule")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: card.row.scheduleSet ? "#2563EB" : "#94A3B8"
            }
            PromoScheduleButton {
                row: card.row
                plain: true
                onClicked: card.state.schedule(card.row.id)
            }
        }
    }
}
