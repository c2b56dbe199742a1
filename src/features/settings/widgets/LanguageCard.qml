import QtQuick
import Tillora

// The interface language: a compact three-column choice of the nine languages by their native names (never
// upper-cased), the current one selected. A tap switches the interface (on the current one it stores the choice again).
SettingsCard {
    id: card
    objectName: "languageCard"

    // Read from the locale itself: a bare mention of it, its value unused, can be compiled away with the update.
    readonly property string locale: Translations ? Translations.locale : ""
    readonly property string current: locale.length > 0 ? SettingsKit.currentLanguage() : SettingsKit.currentLanguage()

    icon: 0xE0FE // languages
    accent: AppTheme.primary
    title: qsTr("settings.languagePref")
    description: qsTr("settings.languagePrefDesc")
    body: SettingsSegmented {
        objectName: "languageChoices"
        compact: true
        columns: 3
        options: SettingsKit.languageOptions().map(language => ({
            label: language.label,
            color: AppTheme.primary,
            selected: language.code === card.current,
            onTap: () => SettingsKit.selectLanguage(language.code)
        }))
    }
}
