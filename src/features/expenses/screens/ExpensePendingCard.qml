import QtQuick
import QtQuick.Layouts
import Tillora

// An expense still waiting in the outbox: its category (as stored), the waiting chip, the
// notes and the amount. No actions: it is not on the server yet. `info` is
// ExpensesScreenState.pendingCard.
PendingCard {
    id: card
    objectName: "expensePendingCard"

    property var info: ({})

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 4
        RowLayout {
            spacing: 8
            Text {
                objectName: "expensePendingTitle"
                Layout.maximumWidth: card.width - 160
                text: card.info.title ?? ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 15
                font.weight: Font.Bold
                color: "#0F172A"
            }
            PendingChip {}
        }
        PendingMutedText {
            objectName: "expensePendingNotes"
            Layout.fillWidth: true
            visible: text !== ""
            text: card.info.notes ?? ""
            elide: Text.ElideRight
        }
    }
    Text {
        objectName: "expensePendingAmount"
        Layout.alignment: Qt.AlignTop
        text: card.info.amount ?? ""
        textFormat: Text.PlainText
        font.family: AppTheme.displayFont
        font.pixelSize: 16
        font.weight: Font.Black
        color: "#E11D48"
    }
}
