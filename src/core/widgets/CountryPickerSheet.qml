import QtQuick
import QtQuick.Controls
import Tillora

// Picks one of the markets by country name. Rows show the country in the interface language; every
// tap reports the row's English country name (what is stored) through `selected`, also on the row
// already chosen; the owner closes the sheet:
//   CountryPickerSheet { id: sheet; selectedCountry: form.country
//                        onSelected: name => { sheet.close(); form.country = name } }
PickerSheetPopup {
    id: sheet
    objectName: "countryPickerSheet"

    property string selectedCountry
    signal selected(string country)

    // A stored country (English name or code) as the interface language writes it.
    function shownName(country) {
        return countries.language, countries.shownName(country)
    }

    frame.title: qsTr("auth.country")
    frame.searchHint: qsTr("Search...")
    frame.empty: countries.empty
    frame.emptyText: qsTr("auth.noCountryFound")
    frame.emptyIcon: 0xE1F3 // earth
    frame.model: CountryPickerModel {
        id: countries
        search: sheet.frame.searchText
        selectedCountry: sheet.selectedCountry
        language: Translations ? Translations.locale : ""
    }
    frame.delegate: PickerRow {
        required property string name
        required property string displayName
        required property string flag
        required property bool isSelected
        objectName: "countryRow_" + name
        text: displayName
        badgeText: flag
        selected: isSelected
        onClicked: sheet.selected(name)
    }
}
