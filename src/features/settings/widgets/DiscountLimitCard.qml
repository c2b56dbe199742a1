import QtQuick
import QtQuick.Layouts
import Tillora

// The cashier discount limit in whole percent of a sale's subtotal; 100 is no limit. The footnote follows the typed
// text; the save button only a valid change of a known value.
SettingsCard {
    id: card
    objectName: "discountLimitCard"

    readonly property alias cardState: limitState

    DiscountLimitCardState { id: limitState }
    Component.onCompleted: limitState.load()
    Component.onDestruction: limitState.viewGone()

    icon: 0xE132 // percent
    title: qsTr("settings.discountLimit")
    description: qsTr("settings.discountLimitDesc")
    footnote: limitState.footnoteKey === "settings.discountLimitOff" ? qsTr("settings.discountLimitOff")
                                                                     : qsTr("settings.discountLimitHint")
    body: Column {
        spacing: 8
        TaxFieldLabel { width: parent.width; label: qsTr("settings.discountLimitLabel") }
        RowLayout {
            width: parent.width
            spacing: 10
            SettingsTextField {
                objectName: "discountLimitField"
                Layout.fillWidth: true
                enabled: !limitState.loading
                inputMethodHints: Qt.ImhDigitsOnly
                maximumLength: 3
                suffixIcon: 0xE132
                text: limitState.percentText
                onTextEdited: { limitState.percentText = text; if (text !== limitState.percentText) text = limitState.percentText }
            }
            SettingsSaveButton {
                objectName: "discountLimitSaveButton"
                dirty: limitState.dirty
                saving: limitState.saving
                onSavePressed: limitState.save()
            }
        }
    }
}
