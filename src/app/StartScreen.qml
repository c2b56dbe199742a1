import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// Shown until the router takes over the root view.
Rectangle {
    color: "#F8FAFC"

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        Label {
            objectName: "startTitle"
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("start.title")
            font.pixelSize: 32
            font.weight: Font.DemiBold
            color: "#0F172A"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: qsTr("start.subtitle")
            font.pixelSize: 16
            color: "#64748B"
        }
    }
}
