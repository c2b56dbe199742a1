import QtQuick
import QtQuick.Controls
import Tillora

// The one-time code boxes: empty, partly filled (focus on the fourth), with an error, disabled.
Rectangle {
    color: "#F8FAFC"
    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 24
        width: Math.min(parent.width - 32, 480)
        spacing: 16
        OtpCodeInput { width: parent.width; length: 6 }
        OtpCodeInput { id: partly; width: parent.width; length: 6 }
        OtpCodeInput { id: failed; width: parent.width; length: 6; hasError: true }
        OtpCodeInput { id: off; width: parent.width; length: 6; enabled: false }
    }
    Component.onCompleted: {
        failed.boxes.handleInput(0, "987654")
        off.boxes.handleInput(0, "12")
        partly.boxes.handleInput(0, "123")
    }
}
