import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The expense filter sheet's content: the category chips and the reset button. It follows the
// provider while the sheet is open; a chip keeps the sheet open, the reset closes it (`resetDone`).
ColumnLayout {
    id: content
    objectName: "expensesFilterContent"

    required property ExpensesProvider provider
    signal resetDone()

    spacing: 0

    ExpensesFilterState {
        id: filterState
        provider: content.provider
    }

    FilterSheetLabel {
        Layout.fillWidth: true
        text: qsTr("expenses.category")
    }
    ExpensesCategoryChips {
        Layout.fillWidth: true
        filterState: filterState
        namePrefix: "sheetChip_"
        gap: 8
    }
    Item { implicitHeight: 24 }
    AbstractButton {
        id: reset
        objectName: "expensesFilterReset"
        Layout.fillWidth: true
        implicitHeight: 56
        focusPolicy: Qt.NoFocus
        Accessible.name: qsTr("inventory.clearFilters")
        onClicked: {
            filterState.reset()
            content.resetDone()
        }
        background: Rectangle {
            radius: 16
            color: reset.down ? "#E2E8F0" : "#FFFFFF"
            border.width: 1
            border.color: "#E2E8F0"
        }
        contentItem: Item {
            RowLayout {
                anchors.centerIn: parent
                spacing: 8
                AppIcon { codePoint: 0xE1B2; size: 16; color: "#475569" } // x
                Text {
                    text: qsTr("inventory.clearFilters").toUpperCase()
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Black
                    font.letterSpacing: 0.5
                    color: "#475569"
                }
            }
        }
    }
}
