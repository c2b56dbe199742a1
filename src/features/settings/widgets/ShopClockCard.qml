import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The shop's time zone: automatic (the country's zone) or one zone of the table, picked in a sheet. Nothing is sent
// until Save.
SettingsCard {
    id: card
    objectName: "shopClockCard"

    readonly property alias cardState: clockState
    readonly property alias picker: pickerSheet

    ShopClockCardState { id: clockState }
    Component.onCompleted: clockState.load()
    Component.onDestruction: clockState.viewGone()

    function openPicker() {
        if (!clockState.canOpenPicker)
            return
        pickerSheet.open()
    }

    icon: 0xE304 // calendar-clock
    title: qsTr("settings.shopClock")
    description: qsTr("settings.shopClockDesc")
    footnote: qsTr("settings.shopClockHint")
    body: RowLayout {
        spacing: 10
        AbstractButton {
            id: box
            objectName: "shopClockBox"
            Layout.fillWidth: true
            implicitHeight: 40
            enabled: !clockState.loading
            onClicked: card.openPicker()
            Accessible.role: Accessible.Button
            Accessible.name: boxText.text
            background: Rectangle {
                radius: AppTheme.buttonRadius + 2
                color: "#F8FAFC"
                border.width: 1
                border.color: box.down ? AppTheme.primary : AppTheme.outline
            }
            contentItem: RowLayout {
                spacing: 8
                AppIcon { Layout.leftMargin: 12; codePoint: 0xE0E8; size: 16; color: "#64748B" } // globe
                Text {
                    id: boxText
                    objectName: "shopClockBoxText"
                    Layout.fillWidth: true
                    text: { qsTr("settings.shopClockAuto"); return clockState.boxText }
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    color: AppTheme.onSurface
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                AppIcon { Layout.rightMargin: 12; codePoint: 0xE06D; size: 16; color: "#94A3B8" } // chevron-down
            }
        }
        SettingsSaveButton {
            objectName: "shopClockSaveButton"
            dirty: clockState.dirty
            saving: clockState.saving
            onSavePressed: clockState.save()
        }
    }

    TimezonePickerSheet {
        id: pickerSheet
        selectedZoneId: clockState.selectedZoneId
        automaticZone: clockState.automaticZone
        countryZoneIds: clockState.countryZoneIds
        otherZoneIds: clockState.otherZoneIds
        onSelected: zoneId => {
            pickerSheet.close()
            clockState.selectedZoneId = zoneId
        }
    }
}
