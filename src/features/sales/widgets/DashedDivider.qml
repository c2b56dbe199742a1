import QtQuick
import Tillora

// A dashed rule across the width: floor(width / 9) dashes, 5 long and 1 thick, spread evenly
// from edge to edge.
Item {
    id: rule
    objectName: "dashedDivider"

    readonly property int dashes: SalesViews.dashes(width)

    implicitHeight: 1

    Repeater {
        model: rule.dashes
        delegate: Rectangle {
            required property int index
            width: 5
            height: 1
            color: "#E2E8F0"
            x: rule.dashes > 1 ? index * (rule.width - 5) / (rule.dashes - 1) : (rule.width - 5) / 2
        }
    }
}
