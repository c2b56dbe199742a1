import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The notice while a scanned code is looked up on the server. It takes no taps: the screen
// below stays usable while the answer is awaited.
Item {
    id: overlay
    objectName: "barcodeLookupOverlay"

    property string code: ""

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        color: "#1F0F172A"
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(overlay.width - 48, 300)
        height: column.implicitHeight + 40
        radius: 18
        color: "#FFFFFF"
        border.color: "#E2E8F0"

        ColumnLayout {
            id: column
            anchors.centerIn: parent
            width: parent.width - 40
            spacing: 8
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: overlay.visible
                implicitWidth: 32
                implicitHeight: 32
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("pos.lookingUp")
                font.pixelSize: 16
                font.weight: Font.Bold
                color: "#0F172A"
                elide: Text.ElideRight
            }
            Label {
                objectName: "lookupCode"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: overlay.code
                textFormat: Text.PlainText
                font.family: "monospace"
                color: "#475569"
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
