import QtQuick
import QtQuick.Controls
import Tillora

// A figure on one line: the value in the display font with tabular digits and an optional
// suffix; scaled down as a whole when it is wider than its space, never wrapped or cut.
Item {
    id: figure

    property string value
    property string suffix
    property real size: 28
    property color color: "#0F172A"
    readonly property real scaleFactor: StatRules.fitScale(line.implicitWidth, width)

    implicitWidth: line.implicitWidth
    implicitHeight: line.implicitHeight

    Row {
        id: line
        objectName: "statFigureLine"
        spacing: figure.suffix.length > 0 ? figure.size * 0.25 : 0
        scale: figure.scaleFactor
        transformOrigin: LayoutMirroring.enabled ? Item.Right : Item.Left
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left

        Label {
            objectName: "statFigureValue"
            text: figure.value
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            font.family: AppTheme.displayFont
            font.pixelSize: figure.size
            font.weight: Font.Black
            font.letterSpacing: -0.5
            lineHeight: 1.0
            color: figure.color
        }
        Label {
            visible: figure.suffix.length > 0
            anchors.baseline: parent.children[0].baseline
            text: figure.suffix
            textFormat: Text.PlainText
            wrapMode: Text.NoWrap
            font.family: AppTheme.bodyFont
            font.pixelSize: figure.size * 0.45
            font.weight: Font.Bold
            color: Qt.rgba(figure.color.r, figure.color.g, figure.color.b, 0.5)
        }
    }
}
