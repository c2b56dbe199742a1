import QtQuick
import QtQuick.Controls
import Tillora

// One segment of the adjustment type: near-black with white text when selected, else white
// with a grey border.
Button {
    id: segment

    property bool selected: false

    implicitHeight: 40
    background: Rectangle {
        radius: 10
        color: segment.selected ? "#0F172A" : "#FFFFFF"
        border.width: segment.selected ? 0 : 1
        border.color: "#CBD5E1"
    }
    contentItem: Text {
        text: segment.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: segment.selected ? "#FFFFFF" : "#334155"
        elide: Text.ElideRight
    }
}
