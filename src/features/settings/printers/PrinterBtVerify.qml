import QtQuick
import QtQuick.Controls
import Tillora

// Under a chosen Bluetooth device: the amber warning for a device that does not look like a printer (until a test
// succeeds), the connection test and its success mark. A failed test's message is the wizard's step error.
Column {
    id: verify
    objectName: "printerBtVerify"

    required property PrinterWizardState state

    spacing: 8
    Rectangle {
        objectName: "printerBtWarning"
        visible: verify.state.selectedSuspect && verify.state.testOk !== true
        width: verify.width
        height: warningRow.implicitHeight + 20
        radius: 10
        color: "#FFFBEB"
        border.width: 1
        border.color: "#FCD34D"
        Row {
            id: warningRow
            x: 10; y: 10
            width: parent.width - 20
            spacing: 8
            AppIcon {
                codePoint: 0xE193 // alert-triangle
                size: 16
                color: "#D97706"
            }
            Label {
                width: parent.width - 24
                text: qsTr("printers.btNotPrinterWarn")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: "#92400E"
            }
        }
    }
    PrinterSmallButton {
        objectName: "printerTestBluetooth"
        iconCode: 0xE05C // bluetooth
        text: qsTr("printers.testConnection")
        busy: verify.state.testing
        tapAction: () => verify.state.testBluetooth()
    }
    PrinterTestResult { visible: verify.state.testOk === true }
}
