import QtQuick
import QtQuick.Controls
import Tillora

// A supplier's first letter on a rounded tile: warning colours while the supplier is owed
// money, else the calm teal accent.
Rectangle {
    id: tile

    property string initial: "?"
    property bool owed: false
    property int size: 40

    implicitWidth: size
    implicitHeight: size
    radius: size * 0.3
    color: owed ? "#FEF3C7" : "#CCFBF1"

    Label {
        anchors.centerIn: parent
        text: tile.initial
        textFormat: Text.PlainText
        font.pixelSize: Math.round(tile.size * 0.4)
        font.weight: Font.Black
        color: tile.owed ? "#B45309" : "#0F766E"
    }
}
