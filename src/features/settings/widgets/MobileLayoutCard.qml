import QtQuick
import Tillora

// How narrow windows navigate on this device: a bottom bar or a drawer.
SettingsCard {
    id: card
    objectName: "mobileLayoutCard"

    readonly property alias cardState: layouts
    LayoutCardState { id: layouts; mobile: true }

    icon: 0xE163 // smartphone
    title: qsTr("settings.mobileLayout")
    description: qsTr("settings.mobileLayoutDesc")
    body: LayoutOptionFlow { cardState: layouts; keyPrefix: "mobile-layout" }
}
