import QtQuick
import QtQuick.Controls
import Tillora

// The stock tag of a product row or compact card: red when out, amber when low, else green.
Label {
    id: pill
    objectName: "stockPill"

    property bool outOfStock: false
    property bool lowStock: false
    readonly property color tone: outOfStock ? "#EF4444" : (lowStock ? "#D97706" : "#16A34A")

    font.pixelSize: 11
    font.weight: Font.DemiBold
    color: tone
    leftPadding: 6
    rightPadding: 6
    topPadding: 2
    bottomPadding: 2
    background: Rectangle { radius: 6; color: Qt.rgba(pill.tone.r, pill.tone.g, pill.tone.b, 0.1) }
}
