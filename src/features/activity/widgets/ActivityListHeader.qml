import QtQuick
import Tillora

// The column titles above an activity list (wide windows): each takes its flex share of the
// width inside the rows' 32 px inset, left-aligned except the last.
Item {
    id: header
    objectName: "activityListHeader"

    // [{ label (upper case), flex }]
    property var columns: []
    readonly property real totalFlex: {
        let sum = 0
        for (const c of columns)
            sum += c.flex
        return Math.max(1, sum)
    }
    readonly property real gap: 16

    implicitHeight: 36

    Row {
        id: row
        x: 32
        width: header.width - 64
        height: header.height
        spacing: header.gap
        Repeater {
            model: header.columns
            delegate: Text {
                required property var modelData
                required property int index
                objectName: "activityColumn_" + index
                width: (row.width - header.gap * (header.columns.length - 1)) * modelData.flex / header.totalFlex
                height: row.height
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: index === header.columns.length - 1 ? Text.AlignRight : Text.AlignLeft
                text: modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 10
                font.weight: Font.Black
                font.letterSpacing: 0.8
                color: "#94A3B8"
            }
        }
    }
}
