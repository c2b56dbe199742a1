import QtQuick
import Tillora

// One of the greeting's pills: white, fully rounded, lightly bordered; the icon in its colour
// and the text in slate, cut with an ellipsis when the row is narrower than it.
Rectangle {
    id: pill
    property int icon: 0
    property color iconColor: "#2563EB"
    property string text
    readonly property real maxWidth: parent ? parent.width : 10000
    // From the text's natural width (not its laid-out one), so the sizes do not chase each other.
    implicitWidth: 10 + 14 + 6 + label.implicitWidth + 12
    implicitHeight: 28
    width: Math.min(implicitWidth, maxWidth)
    height: implicitHeight
    radius: height / 2
    color: "#FFFFFF"
    border.width: 1
    border.color: "#E2E8F0"
    AppIcon {
        id: glyph
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        codePoint: pill.icon
        size: 14
        color: pill.iconColor
    }
    Text {
        id: label
        objectName: "greetingPillText"
        anchors.left: glyph.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: pill.text
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "#475569"
    }
}
