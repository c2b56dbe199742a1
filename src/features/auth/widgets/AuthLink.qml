import QtQuick
import QtQuick.Controls
import Tillora

// A small text link.
Label {
    id: link
    signal activated()
    property bool underline: false
    property color linkColor: "#64748B"

    color: linkColor
    font.pixelSize: 12
    font.underline: underline || hover.hovered
    textFormat: Text.PlainText
    Accessible.role: Accessible.Link
    Accessible.name: text
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    // A mouse area, not a tap handler: inside the page's Flickable a tap handler lost the press to it.
    MouseArea {
        anchors.fill: parent
        anchors.margins: -4
        onClicked: link.activated()
    }
}
