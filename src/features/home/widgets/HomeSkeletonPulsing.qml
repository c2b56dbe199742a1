import QtQuick
import Tillora

// The pulsing placeholder of the dark takings cards: a HomeSkeletonBox on dark inside a
// SkeletonPulse.
SkeletonPulse {
    id: root
    property real boxWidth: 80
    property real boxHeight: 16
    property real radius: 8
    width: boxWidth
    height: boxHeight
    HomeSkeletonBox {
        width: root.boxWidth
        height: root.boxHeight
        radius: root.radius
        onDark: true
    }
}
