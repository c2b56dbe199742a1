import QtQuick
import QtQuick.Controls
import Tillora

// The end-of-day summary on this device: on or off and, while on, the closing time from which it is offered. Both are
// stored through DaySummaryPrefs; nothing goes to the server.
SettingsCard {
    id: card
    objectName: "daySummaryCard"

    readonly property alias cardState: summary
    readonly property alias picker: timePicker
    DaySummaryCardState { id: summary }

    // Opens the time picker at the held time (21:00 when it does not read).
    function pickClosingTime() {
        pickTime(summary.pickerStart())
    }
    // The picker hook: tests answer it with summary.chooseTime instead.
    function pickTime(initial) {
        timePicker.hour = initial.hour
        timePicker.minute = initial.minute
        timePicker.open()
    }

    icon: 0xE410 // moon-star
    accent: AppTheme.primary
    title: qsTr("settings.daySummary")
    description: qsTr("settings.daySummaryDesc")
    body: Column {
        spacing: 14
        SettingsSegmented {
            objectName: "daySummaryChoices"
            width: parent.width
            compact: false
            options: [
                { label: qsTr("settings.on"), iconCode: 0xE410, color: AppTheme.primary, selected: summary.enabled,
                  onTap: () => summary.setEnabled(true) },
                { label: qsTr("settings.off"), iconCode: 0xE051, color: "#EF4444", selected: !summary.enabled,
                  onTap: () => summary.setEnabled(false) }
            ]
        }
        Rectangle {
            visible: summary.enabled
            width: parent.width
            height: 1
            color: AppTheme.outline
        }
        Item {
            id: closingRow
            objectName: "closingTimeRow"
            visible: summary.enabled
            width: parent.width
            height: visible ? Math.max(closingTitle.implicitHeight, clockButton.implicitHeight) : 0
            SettingsCardTitle {
                id: closingTitle
                anchors.left: parent.left
                anchors.right: clockButton.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                fontSize: 12
                title: qsTr("settings.closingTime")
                subtitle: qsTr("settings.closingTimeDesc")
            }
            AbstractButton {
                id: clockButton
                objectName: "closingTimeButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                implicitWidth: clockRow.implicitWidth + 24
                implicitHeight: 38
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("settings.closingTime") + " " + summary.closingTime
                onClicked: card.pickClosingTime()
                background: Rectangle {
                    radius: AppTheme.buttonRadius + 2
                    color: clockButton.down ? Qt.rgba(0.15, 0.39, 0.92, 0.16) : Qt.rgba(0.15, 0.39, 0.92, 0.08)
                    border.width: 1
                    border.color: Qt.rgba(0.15, 0.39, 0.92, 0.3)
                }
                contentItem: Item {
                    Row {
                        id: clockRow
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon { anchors.verticalCenter: parent.verticalCenter; codePoint: 0xE250; size: 16; color: AppTheme.primary }
                        Text {
                            objectName: "closingTimeText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: summary.closingTime
                            textFormat: Text.PlainText
                            font.pixelSize: 14
                            font.weight: Font.Bold
                            color: AppTheme.primary
                        }
                    }
                }
            }
        }
    }

    ClosingTimePicker {
        id: timePicker
        onChosen: (hour, minute) => summary.chooseTime(hour, minute)
    }
}
