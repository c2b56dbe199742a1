import QtQuick
import QtQuick.Layouts
import Tillora

// The seven-day bars on the takings card: today's bar highlighted, a narrow weekday under each.
// Compact: 10 wide bars, the row as wide as its bars, no yesterday block. Full: the bars share
// the width (at most 36 each) and the yesterday block stands at the right.
Item {
    id: trend
    objectName: compact ? "miniTrendCompact" : "miniTrendFull"
    // { fraction, today, label } per bar, and { shown, caption, value }.
    property var bars: []
    property var yesterday: ({ shown: false })
    property bool compact: false
    readonly property real track: compact ? 28 : 44
    readonly property real labelHeight: 16

    implicitHeight: bars.length === 0 ? 0 : track + 4 + labelHeight
    implicitWidth: bars.length === 0 ? 0 : (compact ? bars.length * 10 + (bars.length - 1) * 6 : 320)

    RowLayout {
        anchors.fill: parent
        spacing: 16
        visible: trend.bars.length > 0

        Row {
            id: barRow
            objectName: "miniTrendBars"
            Layout.fillWidth: !trend.compact
            Layout.preferredWidth: trend.compact ? -1 : 0
            Layout.alignment: Qt.AlignBottom
            spacing: trend.compact ? 6 : 8
            Accessible.ignored: true
            readonly property real barWidth: trend.compact ? 10
                : Math.min(36, (width - (trend.bars.length - 1) * spacing) / Math.max(1, trend.bars.length))
            Repeater {
                model: trend.bars
                Column {
                    required property var modelData
                    spacing: 4
                    Rectangle {
                        width: barRow.barWidth
                        height: trend.track
                        radius: Math.min(6, width / 2)
                        color: "#1FFFFFFF"
                        Rectangle {
                            objectName: "miniTrendFill"
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: parent.height * modelData.fraction
                            radius: parent.radius
                            color: modelData.today ? "#FFFFFF" : "#66FFFFFF"
                        }
                    }
                    Text {
                        width: barRow.barWidth
                        height: trend.labelHeight
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData.label
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        font.weight: Font.Bold
                        color: modelData.today ? "#FFFFFF" : "#99FFFFFF"
                    }
                }
            }
        }
        Column {
            objectName: "miniTrendYesterday"
            visible: !trend.compact && trend.yesterday.shown === true
            Layout.alignment: Qt.AlignBottom | Qt.AlignRight
            spacing: 2
            Text {
                anchors.right: parent.right
                text: trend.yesterday.caption || ""
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 1
                color: "#B3FFFFFF"
            }
            Text {
                anchors.right: parent.right
                text: trend.yesterday.value || ""
                textFormat: Text.PlainText
                font.pixelSize: 16
                font.weight: Font.Bold
                color: "#FFFFFF"
            }
        }
    }
}
