import QtQuick
import QtQuick.Controls
import Tillora

// The text field of the purchase forms, which draw their own boxes around their fields: no
// border in any state, no fill, no inner padding and no room kept for a floating label or a
// message line.
TextField {
    id: field

    property color hintColor: "#94A3B8"

    padding: 0
    leftPadding: 0
    rightPadding: 0
    topPadding: 0
    bottomPadding: 0
    background: null
    placeholderTextColor: hintColor
    selectByMouse: true
    font.pixelSize: 15
    color: "#0F172A"
}
