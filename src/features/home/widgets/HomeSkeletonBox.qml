import QtQuick
import Tillora

// A placeholder box: faint translucent white on dark cards, pale grey otherwise. It does not
// animate by itself (HomeSkeletonPulsing and HomeSkeletonRows wrap it in SkeletonPulse).
Rectangle {
    objectName: "homeSkeletonBox"
    property bool onDark: false
    radius: 8
    color: onDark ? "#2EFFFFFF" : "#E2E8F0"
}
