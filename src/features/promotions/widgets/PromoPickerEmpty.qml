import QtQuick
import QtQuick.Controls
import Tillora

// No product matches: a grey disc with an icon over "common.noData".
Column {
    objectName: "promoPickerEmpty"
    topPadding: 48
    bottomPadding: 48
    spacing: 12
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 48; height: 48; radius: 24
        color: "#F1F5F9"
        AppIcon { anchors.centerIn: parent; codePoint: 0xE129; size: 22; color: "#94A3B8" } // package
    }
    Label {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("common.noData")
        textFormat: Text.PlainText
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: "#475569"
    }
}
