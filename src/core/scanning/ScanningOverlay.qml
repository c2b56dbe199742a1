import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// The notice a host lays over its screen while a wedge burst of three or more characters is
// being typed. The veil takes taps: nothing below can be pressed half-way through a scan.
Rectangle {
    id: overlay
    objectName: "scanningOverlay"
    anchors.fill: parent
    color: "#660F172A"

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        preventStealing: true
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(overlay.width - 48, 320)
        height: column.implicitHeight + 48
        radius: 20
        color: "#FFFFFF"

        ColumnLayout {
            id: column
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 8
            BusyIndicator {
                Layout.alignment: Qt.AlignHCenter
                running: overlay.visible
                implicitWidth: 40
                implicitHeight: 40
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("pos.scanning")
                font.pixelSize: 20
                font.weight: Font.Bold
                color: "#0F172A"
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: qsTr("pos.scanningWait")
                font.pixelSize: 13
                color: "#64748B"
                wrapMode: Text.Wrap
            }
        }
    }
}
