import QtQuick
import QtQuick.Controls
import Tillora

// Picks the shop's time zone: the automatic choice (the empty zone id) when one is known, the
// zones of the shop's country, then the others. Every tap reports the row's value through
// `selected`, also on the row already chosen; the owner closes the sheet.
PickerSheetPopup {
    id: sheet
    objectName: "timezonePickerSheet"

    // "" stands for the automatic choice.
    property string selectedZoneId
    // Empty when no automatic zone is known.
    property string automaticZone
    property var countryZoneIds: []
    property var otherZoneIds: []
    signal selected(string zoneId)

    frame.title: qsTr("settings.shopClock")
    frame.searchHint: qsTr("Search timezone...")
    frame.empty: zones.empty
    frame.emptyText: qsTr("settings.noTimezoneFound")
    frame.emptyIcon: 0xE4AD // search-x
    frame.model: TimeZonePickerModel {
        id: zones
        search: sheet.frame.searchText
        selectedZoneId: sheet.selectedZoneId
        automaticZone: sheet.automaticZone
        countryZoneIds: sheet.countryZoneIds
        otherZoneIds: sheet.otherZoneIds
        language: Translations ? Translations.locale : ""
    }
    frame.delegate: Loader {
        id: entry
        required property int kind
        required property string title
        required property string subtitle
        required property string value
        required property bool isSelected
        width: ListView.view ? ListView.view.width : 0
        sourceComponent: kind === TimeZonePickerModel.Header ? header : choice

        Component {
            id: header
            Label {
                topPadding: 16
                bottomPadding: 6
                leftPadding: 20
                rightPadding: 20
                text: entry.title.toUpperCase()
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                font.weight: Font.Bold
                font.letterSpacing: 1
                color: "#94A3B8"
            }
        }
        Component {
            id: choice
            PickerRow {
                objectName: entry.kind === TimeZonePickerModel.Automatic ? "zoneRowAutomatic" : "zoneRow_" + entry.value
                width: entry.width
                text: entry.title
                subtitle: entry.subtitle
                badgeIcon: entry.kind === TimeZonePickerModel.Automatic ? 0xE111 /* map-pin */ : 0xE250 /* clock */
                selected: entry.isSelected
                onClicked: sheet.selected(entry.value)
            }
        }
    }
}
