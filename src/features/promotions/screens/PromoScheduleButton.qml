import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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
    implicitWidth: labelText.implicitWidth + 14 + 6 + 20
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
    contentItem: RowLayout {
        spacing: 6
        Item { implicitWidth: 4 }
        AppIcon { codePoint: 0xE063; size: 14; color: button.tone } // calendar
        Label {
            id: labelText
            Layout.fillWidth: true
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
