import QtQuick
import Tillora

// The stock gauge: a 6-high track with the stock's share of twice the threshold filled in the
// state's colour, and a thin mark at the threshold that reaches past the track.
Item {
    id: bar
    objectName: "stockBar"

    property real stock: 0
    property real threshold: 0
    property string status: InventoryRules.statusOf(stock, threshold)

    readonly property var gauge: InventoryRules.gauge(stock, threshold)

    implicitHeight: 10
    implicitWidth: 120

    Rectangle {
        id: track
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 6
        radius: 3
        color: "#E2E8F0"
        Rectangle {
            objectName: "stockBarFill"
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: parent.width * bar.gauge.fill
            radius: 3
            color: InventoryRules.statusStyle(bar.status).dot
        }
    }
    Rectangle {
        objectName: "stockBarMarker"
        x: Math.min(bar.width - width, bar.width * bar.gauge.marker)
        anchors.verticalCenter: parent.verticalCenter
        width: 1.5
        height: 10
        color: Qt.rgba(0.06, 0.09, 0.16, 0.25)
    }
}
