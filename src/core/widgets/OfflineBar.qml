import QtQuick
import QtQuick.Layouts
import Tillora

// A thin full-width strip while the device reports no network connection at all; it takes
// no room otherwise (also before the first check has answered).
Item {
    id: bar
    objectName: "offlineBar"

    readonly property bool offline: barState.offline

    implicitWidth: strip.implicitWidth
    implicitHeight: offline ? strip.implicitHeight : 0
    visible: offline

    OfflineBarState {
        id: barState
    }

    Rectangle {
        id: strip
        objectName: "offlineBarStrip"
        anchors.fill: parent
        implicitWidth: line.implicitWidth + 32
        implicitHeight: line.implicitHeight + 12
        color: "#FFFBEB"

        RowLayout {
            id: line
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 32)
            spacing: 6

            AppIcon {
                codePoint: 0xE08D // cloud-off
                size: 13
                color: "#B45309"
            }
            Text {
                objectName: "offlineBarText"
                Layout.fillWidth: true
                text: qsTr("sync.offlineBar")
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: 600
                color: "#92400E"
            }
        }
    }
}
