import QtQuick
import QtQuick.Layouts
import Tillora

// A sale still waiting in the outbox: its provisional receipt number with the waiting chip, the
// time it was taken on the shop's clock, and its total. No action: it is not on the server yet.
// `info` is SalesScreenState.pendingCard.
PendingCard {
    id: card
    objectName: "salePendingCard"

    property var info: ({})

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        RowLayout {
            spacing: 8
            Text {
                objectName: "salePendingReceipt"
                Layout.maximumWidth: card.width - 200
                text: card.info.receipt ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 15
                font.weight: Font.Bold
                color: "#0F172A"
            }
            PendingChip {}
        }
        PendingMutedText {
            objectName: "salePendingTime"
            Layout.fillWidth: true
            text: card.info.time ?? ""
            elide: Text.ElideRight
        }
    }
    Text {
        objectName: "salePendingTotal"
        Layout.alignment: Qt.AlignVCenter
        text: card.info.total ?? ""
        textFormat: Text.PlainText
        font.family: AppTheme.displayFont
        font.pixelSize: 16
        font.weight: Font.Black
        color: "#0F172A"
    }
}
