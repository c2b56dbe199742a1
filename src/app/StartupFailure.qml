import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The whole app when start-up failed. It takes its text from C++, because the translations
// may be what failed.
Rectangle {
    id: failure
    objectName: "startupFailure"
    required property string message
    color: "#F8FAFC"

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 12

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: "\u26A0"
            font.pixelSize: 48
            color: "#EF4444"
        }
        Label {
            objectName: "startupFailureMessage"
            Layout.alignment: Qt.AlignHCenter
            text: failure.message
            textFormat: Text.PlainText
            font.pixelSize: 18
            color: "#0F172A"
        }
    }
}
