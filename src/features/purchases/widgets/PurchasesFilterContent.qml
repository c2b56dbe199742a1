import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The purchase filter sheet's content: the payment-status chips and the reset button. It
// follows the provider while the sheet is open; a chip keeps the sheet open, the reset clears
// every filter and closes it (`resetDone`).
ColumnLayout {
    id: content
    objectName: "purchasesFilterContent"

    required property PurchasesProvider provider
    signal resetDone()

    spacing: 0

    PurchasesFilterState {
        id: filterState
        provider: content.provider
    }

    FilterSheetLabel {
        Layout.fillWidth: true
        text: qsTr("purchases.paymentStatus")
    }
    PurchaseStatusChips {
        Layout.fillWidth: true
        filterState: filterState
        namePrefix: "sheetStatus_"
    }
    Item { implicitHeight: 24 }
    AbstractButton {
        id: reset
        objectName: "purchasesFilterReset"
        Layout.fillWidth: true
        implicitHeight: 56
        focusPolicy: Qt.NoFocus
        Accessible.role: Accessible.Button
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
