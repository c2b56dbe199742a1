import QtQuick
import QtQuick.Controls
import Tillora

// The one-time code boxes (empty, partly filled, with an error, disabled) and the country
// picker open over them.
Rectangle {
    color: "#F8FAFC"

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        width: Math.min(parent.width - 32, 480)
        spacing: 16

        OtpCodeInput { width: parent.width; length: 6 }
        OtpCodeInput {
            id: partly
            width: parent.width
            length: 6
            Component.onCompleted: partly.boxes.handleInput(0, "123")
        }
        OtpCodeInput {
            id: failed
            width: parent.width
            length: 6
            hasError: true
            Component.onCompleted: failed.boxes.handleInput(0, "987654")
        }
        OtpCodeInput { width: parent.width; length: 6; enabled: false }
    }

    CountryPickerSheet {
        id: sheet
        selectedCountry: "Nepal"
        onSelected: name => { sheet.selectedCountry = name }
    }
    Component.onCompleted: sheet.open()
}
