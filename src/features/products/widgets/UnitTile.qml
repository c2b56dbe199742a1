import QtQuick
import QtQuick.Controls
import Tillora

// One unit in the all-units sheet: its name, and its code beneath when the two differ. The
// selected tile takes its family's accent and a check badge.
Rectangle {
    id: tile

    property string code
    property string name
    property bool showCode: false
    property bool selected: false
    property color accent: "#475569"

    signal tapped()

    objectName: "unitTile_" + code
    height: 48
    radius: 10
    color: selected ? accent : "#FFFFFF"
    border.width: 1
    border.color: selected ? accent : "#E2E8F0"
    Accessible.role: Accessible.Button
    Accessible.name: name
    Accessible.checked: selected

    Column {
        anchors.centerIn: parent
        width: parent.width - 12
        spacing: 1
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            font.bold: true
            color: tile.selected ? "#FFFFFF" : "#0F172A"
        }
        Label {
            visible: tile.showCode
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.code
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 10
            color: tile.selected ? "#FFFFFF" : "#94A3B8"
        }
    }

    Rectangle {
        visible: tile.selected
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 3
        width: 14
        height: 14
        radius: 7
        color: "#FFFFFF"
        AppIcon {
            anchors.centerIn: parent
            codePoint: 0xE06C // check
            size: 10
            color: tile.accent
        }
    }

    TapHandler {
        onTapped: tile.tapped()
    }
}
