import QtQuick
import Tillora

// Sound on or off. The card only reports the choice through `changed(bool)`; the host stores it and passes the new
// `soundEnabled` back.
SettingsCard {
    id: card
    objectName: "soundCard"

    property bool soundEnabled: true
    signal changed(bool value)

    icon: 0xE1AB // volume-2
    accent: AppTheme.primary
    title: qsTr("settings.soundPref")
    description: qsTr("settings.soundPrefDesc")
    body: SettingsSegmented {
        objectName: "soundChoices"
        compact: false
        options: [
            { label: qsTr("settings.on"), iconCode: 0xE1AB, color: AppTheme.primary, selected: card.soundEnabled,
              onTap: () => card.changed(true) },
            { label: qsTr("settings.off"), iconCode: 0xE1AC, color: "#EF4444", selected: !card.soundEnabled,
              onTap: () => card.changed(false) }
        ]
    }
}
