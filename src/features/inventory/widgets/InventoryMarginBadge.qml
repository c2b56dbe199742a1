import QtQuick
import QtQuick.Layouts
import Tillora

// The whole-number margin: green with a rising trend from 0 up, red with a falling one below;
// the text is the absolute percent.
Rectangle {
    id: badge
    objectName: "marginBadge"

    property int percent: 0
    readonly property bool loss: percent < 0
    readonly property var tone: InventoryRules.statusStyle(loss ? "out" : "ok")

    implicitWidth: row.implicitWidth + 12
    implicitHeight: 22
    radius: 6
    color: tone.background

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 3
        AppIcon {
            codePoint: badge.loss ? 0xE042 : 0xE04A // trending down, trending up
            size: 12
            color: badge.tone.text
        }
        Text {
            objectName: "marginBadgeText"
            text: Math.abs(badge.percent) + "%"
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: badge.tone.text
        }
    }
}
