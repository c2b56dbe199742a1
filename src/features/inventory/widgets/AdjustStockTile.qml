import QtQuick
import QtQuick.Layouts
import Tillora

// A stock figure of the modal: the caption over the value and its unit. Negative (red) wins
// over changed (indigo) over neutral.
Rectangle {
    id: tile

    property string label
    property string value
    property string unit
    property bool changed: false
    property bool negative: false

    readonly property string tone: negative ? "negative" : (changed ? "changed" : "neutral")
    readonly property color ink: tone === "negative" ? "#DC2626" : (tone === "changed" ? "#4F46E5" : "#0F172A")
    readonly property color captionInk: tone === "negative" ? "#DC2626" : (tone === "changed" ? "#4F46E5" : "#64748B")

    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: tone === "negative" ? "#FEF2F2" : (tone === "changed" ? "#EEF2FF" : "#FFFFFF")
    border.width: 1
    border.color: tone === "negative" ? "#FCA5A5" : (tone === "changed" ? "#A5B4FC" : "#E2E8F0")

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 10
        spacing: 4
        Text {
            Layout.fillWidth: true
            text: tile.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 10
            font.letterSpacing: 0.6
            font.capitalization: Font.AllUppercase
            color: tile.captionInk
        }
        RowLayout {
            spacing: 4
            Text {
                objectName: tile.objectName + "Value"
                Layout.maximumWidth: column.width - unitText.implicitWidth - 4
                text: tile.value
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: "monospace"
                font.pixelSize: 22
                font.weight: Font.DemiBold
                color: tile.ink
            }
            Text {
                id: unitText
                Layout.alignment: Qt.AlignBottom
                bottomPadding: 3
                text: tile.unit
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: tile.captionInk
            }
        }
    }
}
