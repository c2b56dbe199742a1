import QtQuick
import QtQuick.Controls
import Tillora

// Opens the schedule modal: a calendar icon and the window's label (always "promo.schedule"
// in the plain form); blue while a window is set; disabled at 40 % on a removed row.
AbstractButton {
    id: button

    required property var row
    property bool plain: false
    readonly property color tone: row.scheduleSet ? "#2563EB" : "#64748B"

    objectName: "promoSchedule_" + row.id
    implicitHeight: 34
    implicitWidth: content.implicitWidth + 20
    enabled: !row.removed
    opacity: row.removed ? 0.4 : 1
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("promo.schedule")
    background: Rectangle {
        radius: 10
        color: button.row.scheduleSet ? "#EFF6FF" : "#F8FAFC"
        border.color: button.row.scheduleSet ? "#BFDBFE" : "#E2E8F0"
    }
    contentItem: Item {
        Row {
            id: content
            anchors.centerIn: parent
            width: Math.min(implicitWidth, button.width - 20)
            spacing: 6
            AppIcon { id: icon; anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE063; size: 14; color: button.tone }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, content.width - icon.width - 6)
                text: button.plain || !button.row.scheduleSet ? qsTr("promo.schedule") : button.row.scheduleLabel
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: button.tone
            }
        }
    }
}
