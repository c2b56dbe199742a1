import QtQuick
import Tillora

// The white card every dashboard section sits on: thin light border, soft shadow, the same
// inner spacing everywhere.
Item {
    id: card
    default property alias content: column.data
    property real padding: 20
    property alias spacing: column.spacing

    implicitHeight: column.implicitHeight + 2 * padding
    implicitWidth: column.implicitWidth + 2 * padding

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 4
        anchors.bottomMargin: -3
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        radius: 24
        color: "#0A0F172A"
    }
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: "#FFFFFF"
        border.width: 1
        border.color: "#E2E8F0"
    }
    Column {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: 16
    }
}
