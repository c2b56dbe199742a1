import QtQuick
import QtQuick.Controls
import Tillora

// What the purchase product picker shows when nothing matches.
Column {
    objectName: "productPickerEmpty"
    topPadding: 32
    bottomPadding: 32
    spacing: 8

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 48
        height: 48
        radius: 24
        color: "#F1F5F9"
        AppIcon {
            anchors.centerIn: parent
            codePoint: 0xE4AD // search-x
            size: 22
            color: "#94A3B8"
        }
    }
    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("common.noData")
        textFormat: Text.PlainText
        font.pixelSize: 14
        font.weight: Font.Bold
        color: "#334155"
    }
    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("common.tryDifferentSearch")
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: "#94A3B8"
    }
}
