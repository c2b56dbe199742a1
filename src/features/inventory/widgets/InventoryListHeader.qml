import QtQuick
import QtQuick.Layouts
import Tillora

// The column captions of the list, in the rows' widths, on a light grey band.
Rectangle {
    id: header
    objectName: "inventoryListHeader"

    implicitHeight: 40
    color: "#F8FAFC"

    // Square bottom corners when the list panel rounds the top ones.
    Rectangle {
        visible: header.radius > 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: header.radius
        color: header.color
    }

    component Caption: Text {
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.pixelSize: 10
        font.weight: Font.DemiBold
        font.letterSpacing: 0.6
        font.capitalization: Font.AllUppercase
        color: "#64748B"
        verticalAlignment: Text.AlignVCenter
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: "#E2E8F0"
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 16
        Caption { Layout.fillWidth: true; Layout.preferredWidth: 24; text: qsTr("inventory.colProduct") }
        Caption { Layout.preferredWidth: 130; text: qsTr("inventory.colStatus") }
        Caption { Layout.fillWidth: true; Layout.preferredWidth: 10; text: qsTr("inventory.stockSection") }
        Caption { Layout.fillWidth: true; Layout.preferredWidth: 10; text: qsTr("inventory.colCostSell") }
        Caption { Layout.preferredWidth: 90; horizontalAlignment: Text.AlignRight; text: qsTr("inventory.colMargin") }
        Caption { Layout.preferredWidth: 120; horizontalAlignment: Text.AlignRight; text: qsTr("common.actions") }
    }
}
