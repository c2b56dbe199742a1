import QtQuick
import QtQuick.Controls
import Tillora

// The devices of one transport as options (a warning icon for a suspect one), then refresh and the verify view; or,
// without devices, a notice with refresh and the settings action.
Column {
    id: picker
    objectName: "printerDevicePicker"

    property var items: []
    property string emptyText
    property var settingsAction: null
    property string selectedAddress
    property Component verify: null
    signal select(string address, string label)
    signal refresh()

    spacing: 8

    // A plain Column: a Repeater with a changing model directly in a layout crashes at the next polish.
    Column {
        width: picker.width
        spacing: 8
        visible: picker.items.length > 0
        Repeater {
            model: picker.items
            PrinterWizardOption {
                objectName: "printerDevice-" + modelData.address
                width: picker.width
                iconCode: modelData.suspect ? 0xE193 : 0xE141 // alert-triangle : printer
                iconColor: modelData.suspect ? "#D97706" : (selected ? AppTheme.primary : "#64748B")
                title: modelData.label
                subtitle: modelData.sub
                selected: modelData.address === picker.selectedAddress
                onClicked: picker.select(modelData.address, modelData.label)
            }
        }
    }
    PrinterSmallButton {
        objectName: "printerRefreshDevices"
        visible: picker.items.length > 0
        iconCode: 0xE145 // refresh-cw
        text: qsTr("printers.refresh")
        tapAction: () => picker.refresh()
    }
    Item {
        // 12 apart from the refresh button.
        width: picker.width
        visible: verifyLoader.active
        height: verifyLoader.height + 4
        Loader {
            id: verifyLoader
            y: 4
            width: parent.width
            active: picker.items.length > 0 && picker.verify !== null
            sourceComponent: picker.verify
        }
    }
    PrinterPickerNotice {
        visible: picker.items.length === 0
        width: picker.width
        iconCode: 0xE151 // search
        text: picker.emptyText
        buttonLabel: qsTr("printers.refresh")
        buttonAction: () => picker.refresh()
        settingsAction: picker.settingsAction
    }
}
