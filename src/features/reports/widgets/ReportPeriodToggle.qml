import QtQuick
import QtQuick.Controls
import Tillora

// The reports page's period control: today, this week, this month and a custom range, the
// current one marked. A fixed period always calls the state's setPeriod (the selected one
// reloads); the custom button opens the range calendar on the current custom days and hands a
// picked range to setCustomRange. With `fill` the buttons share the width by their weights,
// else the control hugs them.
Rectangle {
    id: periodToggle
    objectName: "reportPeriodToggle"

    // The reports state: period, customFrom, customTo; setPeriod(key), setCustomRange(from, to).
    property var reports: null
    property bool fill: false
    // Opens the range calendar: openRange(start, end) and a done(start, end) signal.
    property var picker: defaultPicker

    readonly property var buttons: {
        Translations.locale
        return reports ? ReportRules.periodButtons(reports.period, reports.customFrom, reports.customTo) : []
    }
    readonly property real totalWeight: buttons.reduce((sum, b) => sum + b.weight, 0)
    readonly property real gap: 4
    readonly property real inner: width - 2 * border.width - 2 * padding - gap * Math.max(0, buttons.length - 1)
    readonly property real padding: 4
    property bool _picking: false

    function pickCustomRange() {
        if (!reports || !picker)
            return
        const prefill = ReportRules.customPrefill(reports.customFrom, reports.customTo)
        _picking = true
        picker.openRange(prefill ? prefill.start : null, prefill ? prefill.end : null)
    }
    function choose(button) {
        if (!reports)
            return
        if (button.custom)
            pickCustomRange()
        else
            reports.setPeriod(button.key)
    }

    implicitWidth: row.implicitWidth + 2 * padding + 2 * border.width
    implicitHeight: 44
    radius: 14
    color: "#F1F5F9"
    border.width: 1
    border.color: "#E2E8F0"

    AppDateRangePicker {
        id: defaultPicker
        objectName: "reportPeriodPicker"
    }
    Connections {
        target: periodToggle.picker
        ignoreUnknownSignals: true
        function onDone(start, end) {
            if (!periodToggle._picking)
                return
            periodToggle._picking = false
            // Cancelled: nothing changes.
            const range = ReportRules.pickedRange(start, end)
            if (range && periodToggle.reports)
                periodToggle.reports.setCustomRange(range.from, range.to)
        }
    }

    component PeriodButton: AbstractButton {
        id: button
        property string label
        property bool selected: false
        property bool hasIcon: false
        // A filled row's shares are narrow on a phone: the label gets most of its share.
        property bool tight: false
        height: 36
        leftPadding: tight ? 6 : 14
        rightPadding: tight ? 6 : 14
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.checked: selected
        background: Item {
            Rectangle {
                visible: button.selected
                anchors.fill: parent
                anchors.topMargin: 3
                anchors.bottomMargin: -2
                radius: 10
                color: "#332563EB"
            }
            Rectangle {
                anchors.fill: parent
                radius: 10
                color: button.selected ? "#2563EB" : button.pressed ? "#E2E8F0" : "transparent"
            }
        }
        // The label's natural width sets the button's; a narrower share cuts the label.
        contentItem: Item {
            id: face
            readonly property real iconSpace: button.hasIcon ? icon.width + 6 : 0
            readonly property real labelWidth: Math.max(0, Math.min(caption.implicitWidth, width - iconSpace))
            implicitWidth: caption.implicitWidth + iconSpace
            implicitHeight: Math.max(caption.implicitHeight, icon.height)
            Row {
                id: content
                spacing: 6
                anchors.verticalCenter: parent.verticalCenter
                x: Math.max(0, (face.width - width) / 2)
                Label {
                    id: caption
                    objectName: "periodButtonLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: face.labelWidth
                    text: button.label.toUpperCase()
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    font.weight: Font.Black
                    font.letterSpacing: 0.6
                    color: button.selected ? "#FFFFFF" : "#475569"
                }
                AppIcon {
                    id: icon
                    visible: button.hasIcon
                    anchors.verticalCenter: parent.verticalCenter
                    codePoint: 0xE063 // calendar
                    size: 14
                    color: button.selected ? "#FFFFFF" : "#475569"
                    opacity: button.selected ? 1 : 0.6
                }
            }
        }
    }

    Row {
        id: row
        x: periodToggle.padding + periodToggle.border.width
        anchors.verticalCenter: parent.verticalCenter
        spacing: periodToggle.gap

        Repeater {
            model: periodToggle.buttons
            delegate: PeriodButton {
                required property var modelData
                objectName: "periodButton_" + modelData.key
                label: modelData.label
                selected: modelData.selected
                hasIcon: modelData.icon
                tight: periodToggle.fill
                width: periodToggle.fill && periodToggle.totalWeight > 0 ? periodToggle.inner * modelData.weight / periodToggle.totalWeight
                                                              : implicitWidth
                onClicked: periodToggle.choose(modelData)
            }
        }
    }
}
