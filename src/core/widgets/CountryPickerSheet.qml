import QtQuick
import QtQuick.Controls
import Tillora

// Picks one of the markets by country name. Every tap reports the row's country name through
// `selected`, also on the row already chosen; the owner closes the sheet:
//   CountryPickerSheet { id: sheet; selectedCountry: form.country
//                        onSelected: name => { sheet.close(); form.country = name } }
PickerSheetPopup {
    id: sheet
    objectName: "countryPickerSheet"

    property string selectedCountry
    signal selected(string country)

    frame.title: qsTr("auth.country")
    frame.searchHint: qsTr("Search...")
    frame.empty: countries.empty
    frame.emptyText: qsTr("auth.noCountryFound")
    frame.emptyIcon: 0xE1F3 // earth
    frame.model: CountryPickerModel {
        id: countries
        search: sheet.frame.searchText
        selectedCountry: sheet.selectedCountry
    }
    frame.delegate: PickerRow {
        required property string name
        required property string flag
        required property bool isSelected
        objectName: "countryRow_" + name
        text: name
        badgeText: flag
        selected: isSelected
        onClicked: sheet.selected(name)
    }
}
