import QtQuick
import QtQuick.Controls
import Tillora

// The header's count of records still waiting in the outbox; nothing at 0; a tap opens the
// sales history.
AbstractButton {
    id: chip
    objectName: "pendingSalesChip"
    property int count: 0
    visible: count > 0
    implicitHeight: count > 0 ? 32 : 0
    implicitWidth: count > 0 ? chipRow.implicitWidth + 24 : 0
    onClicked: { if (AppRouter) AppRouter.go("/sales") }
    background: Rectangle { radius: 16; color: chip.pressed ? "#0369A1" : "#0284C7" }
    contentItem: Item {
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon { codePoint: 0xE145; size: 14; color: "#FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
            Text { text: HomeTexts.pendingChip(chip.count); textFormat: Text.PlainText; font.pixelSize: 12; font.weight: Font.Bold; color: "#FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
