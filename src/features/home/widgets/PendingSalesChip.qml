import QtQuick
import QtQuick.Controls
import Tillora

// The header's count of records still waiting in this device's outbox (every kind, every
// store): nothing, and no size, at 0; a raised sky chip otherwise, whose tap opens the sales
// history (plain navigation).
AbstractButton {
    id: chip
    objectName: "pendingSalesChip"
    property int count: 0
    visible: count > 0
    // Written in C++: the language is read here so that a switch writes it again.
    text: { Translations ? Translations.locale : ""; return HomeTexts.pendingChip(count) }
    implicitHeight: count > 0 ? 32 : 0
    implicitWidth: count > 0 ? chipRow.implicitWidth + 24 : 0
    onClicked: { if (AppRouter) AppRouter.go("/sales") }
    background: Item {
        Rectangle {
            // The chip's raised shadow.
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.bottomMargin: -3
            radius: height / 2
            color: "#330284C7"
        }
        Rectangle { anchors.fill: parent; radius: height / 2; color: chip.pressed ? "#0369A1" : "#0EA5E9" }
    }
    contentItem: Item {
        Row {
            id: chipRow
            anchors.centerIn: parent
            spacing: 6
            AppIcon { codePoint: 0xE145; size: 14; color: "#FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
            Text { text: chip.text; textFormat: Text.PlainText; font.pixelSize: 12; font.weight: Font.Bold; color: "#FFFFFF"; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}
