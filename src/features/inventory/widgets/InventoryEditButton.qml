import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// A small white outlined "Edit" button.
Button {
    id: button
    objectName: "inventoryEdit"

    implicitHeight: 30
    leftPadding: 10
    rightPadding: 10
    focusPolicy: Qt.NoFocus
    background: Rectangle {
        radius: 8
        color: button.hovered ? "#F8FAFC" : "#FFFFFF"
        border.width: 1
        border.color: "#CBD5E1"
    }
    contentItem: RowLayout {
        spacing: 5
        AppIcon { codePoint: 0xE1F9; size: 13; color: "#334155" } // pencil
        Text {
            text: qsTr("common.edit")
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: "#334155"
        }
    }
}
