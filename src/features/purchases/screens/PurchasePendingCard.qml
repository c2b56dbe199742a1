import QtQuick
import QtQuick.Layouts
import Tillora

// A purchase still waiting in the outbox: its supplier (as stored), the waiting chip, how many
// lines it has and its total. No actions: it is not on the server yet. `info` is
// PurchasesScreenState.pendingCard.
PendingCard {
    id: card
    objectName: "purchasePendingCard"

    property var info: ({})

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        RowLayout {
            spacing: 8
            Text {
                objectName: "purchasePendingTitle"
                Layout.maximumWidth: card.width - 180
                text: card.info.title ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.Bold
                color: "#0F172A"
            }
            PendingChip {}
        }
        PendingMutedText {
            objectName: "purchasePendingItems"
            Layout.fillWidth: true
            text: card.info.items ?? ""
            elide: Text.ElideRight
        }
    }
    Text {
        objectName: "purchasePendingAmount"
        Layout.alignment: Qt.AlignVCenter
        text: card.info.amount ?? ""
        textFormat: Text.PlainText
        font.family: AppTheme.displayFont
        font.pixelSize: 15
        font.weight: Font.Bold
        color: "#0F172A"
    }
}
