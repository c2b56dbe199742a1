import QtQuick
import Tillora

// The owner's security PIN: whether it is set, and the button that sets it up or changes it. It follows the session,
// so a saved PIN shows at once.
SettingsCard {
    id: card
    objectName: "settingsSecurityCard"

    property bool pinSet: false

    accent: "#DC2626"
    icon: pinSet ? 0xE1FF : 0xE158 // shield-check / shield
    title: qsTr("security.title")
    description: pinSet ? qsTr("security.pinActiveStatus") : qsTr("security.protectSensitiveActions")
    footnote: qsTr("security.pinProtectInfo")
    trailing: SettingsTintedTextButton {
        objectName: "securityPinButton"
        tint: "#DC2626"
        label: card.pinSet ? qsTr("security.changePin") : qsTr("security.setupPinBtn")
        onClicked: AccountDialogs.securityPin(card)
    }
}
