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
    TapHandler { onTapped: link.activated() }
}
