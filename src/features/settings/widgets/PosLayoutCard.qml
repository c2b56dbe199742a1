import QtQuick
import Tillora

// The sale screen's layout on this device: grid, counter, cart or big, each with its schematic. The card is always
// built with the roomy spacing; its only host is the wide settings screen.
SettingsCard {
    id: card
    objectName: "posLayoutCard"

    readonly property alias cardState: layouts
    LayoutCardState { id: layouts; mobile: false }

    wide: true
    icon: 0xE11D // monitor
    title: qsTr("settings.posLayout")
    description: qsTr("settings.posLayoutDesc")
    body: LayoutOptionFlow { cardState: layouts; keyPrefix: "pos-layout" }
}
