import QtQuick
import QtQuick.Layouts
import Tillora

// Sales tax for the whole organisation: on or off, the tax ID, the default rate and whether prices include tax.
// Loads when shown; every change is sent at once, the tax ID and a typed rate through the save button.
SettingsCard {
    id: card
    objectName: "taxCard"

    readonly property alias cardState: taxState
    readonly property bool busy: taxState.loading || taxState.saving
    function withLabel(key) { return SettingsKit.trParams(key, { label: taxState.label }) }

    TaxCardState { id: taxState }
    Component.onCompleted: taxState.load()
    Component.onDestruction: taxState.viewGone()

    icon: 0xE3D3 // receipt
    title: { qsTr("settings.tax.title"); return withLabel("settings.tax.title") }
    description: { qsTr("settings.tax.desc"); return withLabel("settings.tax.desc") }
    footnote: { qsTr("settings.tax.offHint"); return taxState.footnoteKey.length > 0 ? withLabel(taxState.footnoteKey) : "" }
    body: Column {
        spacing: 14

        SettingsSegmented {
            objectName: "taxSwitch"
            width: parent.width
            options: [
                { label: qsTr("settings.off"), iconCode: 0xE1B2, color: "#EF4444",
                  selected: taxState.hasSettings && !taxState.taxEnabled,
                  onTap: () => { if (!card.busy) taxState.setTaxEnabled(false) } },
                { label: qsTr("settings.on"), iconCode: 0xE06C, color: AppTheme.primary,
                  selected: taxState.taxEnabled,
                  onTap: () => { if (!card.busy) taxState.setTaxEnabled(true) } }
            ]
        }
        Column {
            objectName: "taxDetails"
            visible: taxState.hasSettings && taxState.taxEnabled
            width: parent.width
            spacing: 8

            TaxFieldLabel { width: parent.width; label: taxState.idLabel }
            RowLayout {
                width: parent.width
                spacing: 10
                SettingsTextField {
                    objectName: "taxIdField"
                    Layout.fillWidth: true
                    enabled: !taxState.loading
                    text: taxState.taxIdText
                    onTextEdited: taxState.taxIdText = text
                }
                SettingsSaveButton {
                    objectName: "taxSaveButton"
                    dirty: taxState.dirty
                    saving: taxState.saving
                    onSavePressed: taxState.save()
                }
            }
            Item { width: 1; height: 4 }
            TaxFieldLabel { width: parent.width; label: qsTr("settings.tax.defaultRate") }
            Flow {
                objectName: "taxRateChips"
                width: parent.width
                spacing: 8
                Repeater {
                    model: taxState.rateChips
                    TaxRateChip {
                        required property var modelData
                        required property int index
                        objectName: "taxRateChip_" + index
                        label: modelData.label
                        selected: modelData.selected
                        interactive: !taxState.saving
                        onClicked: taxState.pickRate(modelData.rate)
                    }
                }
            }
            SettingsTextField {
                objectName: "taxRateField"
                width: parent.width
                enabled: !taxState.loading
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                maximumLength: 6
                text: taxState.rateText
                onTextEdited: { taxState.rateText = text; if (text !== taxState.rateText) text = taxState.rateText }
                suffixIcon: 0xE132 // percent
            }
            Item { width: 1; height: 4 }
            TaxFieldLabel { width: parent.width; label: qsTr("settings.tax.pricing") }
            SettingsSegmented {
                objectName: "taxPricing"
                width: parent.width
                options: [
                    { label: qsTr("settings.tax.inclusive"), color: AppTheme.primary, selected: taxState.pricesIncludeTax,
                      onTap: () => { if (!taxState.saving) taxState.setPricesIncludeTax(true) } },
                    { label: qsTr("settings.tax.exclusive"), color: AppTheme.primary, selected: !taxState.pricesIncludeTax,
                      onTap: () => { if (!taxState.saving) taxState.setPricesIncludeTax(false) } }
                ]
            }
        }
    }
}
