import QtQuick
import QtQuick.Controls
import Tillora

// A tappable list row with a pressed ripple over its rounded background.
ItemDelegate {
    id: row
    width: parent ? parent.width : implicitWidth
    padding: 8
    leftPadding: 8
    rightPadding: 8
    background: Rectangle {
        radius: 14
        color: row.pressed ? "#F1F5F9" : (row.hovered ? "#F8FAFC" : "transparent")
    }
}
