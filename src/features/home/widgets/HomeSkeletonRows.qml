import QtQuick
import Tillora

// Full-width placeholder rows with equal gaps between them (none after the last), pulsing as
// one.
SkeletonPulse {
    id: rows
    objectName: "homeSkeletonRows"
    property int count: 3
    property real rowHeight: 48
    property real gap: 10
    implicitHeight: count > 0 ? count * rowHeight + (count - 1) * gap : 0
    Column {
        width: rows.width
        spacing: rows.gap
        Repeater {
            model: rows.count
            HomeSkeletonBox {
                width: rows.width
                height: rows.rowHeight
                radius: 16
            }
        }
    }
}
