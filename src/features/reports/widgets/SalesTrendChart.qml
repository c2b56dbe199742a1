import QtQuick
import QtQuick.Controls
import Tillora

// The period's revenue per day as blue bars: the last 7 days (14 for "month") of the list,
// oldest on the left, each scaled to the best day of the whole list, with its weekday under it
// and its amount in a tooltip on a tap. The bars stay during a reload.
ReportCard {
    id: chart
    objectName: "salesTrendChart"

    // DailyTrendDay records, oldest first.
    property var days: []
    property string period: "today"
    readonly property var bars: {
        Translations.locale
        return ReportRules.trendBars(days || [], period)
    }
    readonly property real gap: width < 480 ? 6 : 10

    title: qsTr("reports.salesTrend")
    description: qsTr("reports.salesTrendDesc")
    icon: 0xE2A3 // chart

    Item {
        width: parent.width
        height: 208

        ReportEmptyArea {
            objectName: "salesTrendEmpty"
            visible: chart.bars.length === 0
            anchors.fill: parent
            icon: 0xE2A3
        }

        Row {
            id: barRow
            objectName: "salesTrendBars"
            visible: chart.bars.length > 0
            anchors.bottom: parent.bottom
            width: parent.width
            spacing: chart.gap
            readonly property real slot: chart.bars.length > 0
                                         ? (width - chart.gap * (chart.bars.length - 1)) / chart.bars.length : 0

            Repeater {
                model: chart.bars
                delegate: Item {
                    id: bar
                    required property var modelData
                    required property int index
                    objectName: "trendBar" + index
                    readonly property real fraction: modelData.fraction
                    readonly property string valueText: modelData.value
                    width: barRow.slot
                    height: 140 + 8 + weekday.implicitHeight

                    AbstractButton {
                        id: tapArea
                        objectName: "trendBarTap" + bar.index
                        width: parent.width
                        height: 140
                        Accessible.name: bar.modelData.weekday + " " + bar.valueText
                        onClicked: ToolTip.show(bar.valueText, 2500)
                        ToolTip.delay: 0
                        background: null
                        contentItem: Item {
                            Rectangle {
                                objectName: "trendBarFill"
                                anchors.bottom: parent.bottom
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: Math.min(40, parent.width)
                                height: 140 * bar.fraction
                                radius: Math.min(8, width / 2)
                                color: tapArea.pressed ? "#1D4ED8" : "#2563EB"
                            }
                        }
                    }
                    Label {
                        id: weekday
                        objectName: "trendBarDay" + bar.index
                        anchors.top: tapArea.bottom
                        anchors.topMargin: 8
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: bar.modelData.weekday
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 10
                        font.weight: Font.Black
                        font.letterSpacing: 0.5
                        color: "#94A3B8"
                    }
                }
            }
        }
    }
}
