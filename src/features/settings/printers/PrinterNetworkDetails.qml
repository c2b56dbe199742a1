import QtQuick
import QtQuick.Controls
import Tillora

// The network printer's address and port, the connection test and its success mark.
Column {
    id: details
    objectName: "printerNetworkDetails"

    required property PrinterWizardState state

    spacing: 12
    Row {
        width: details.width
        spacing: 8
        PrinterWizardField {
            id: hostField
            objectName: "printerHostField"
            width: (details.width - 8) * 0.75
            anchors.bottom: parent.bottom
            label: qsTr("printers.ipAddress")
            placeholderText: "192.168.0.100"
            mono: true
            inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText | Qt.ImhUrlCharactersOnly
            text: details.state.host
            onEdited: value => details.state.host = value
        }
        PrinterWizardField {
            objectName: "printerPortField"
            width: (details.width - 8) * 0.25
            anchors.bottom: parent.bottom
            label: qsTr("printers.port")
            mono: true
            inputMethodHints: Qt.ImhDigitsOnly
            text: details.state.port
            onEdited: value => details.state.port = value
        }
    }
    PrinterSmallButton {
        objectName: "printerTestConnection"
        iconCode: 0xE1AE // wifi
        text: qsTr("printers.testConnection")
        busy: details.state.testing
        tapAction: () => details.state.testConnection()
    }
    PrinterTestResult { visible: details.state.testOk === true }
}
