import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One price of a market card: the label upper-cased with the current price at the far end,
// and the new-price field under it at full width. Tinted in the accent while changed.
Rectangle {
    id: box

    property string label
    property color labelColor: "#64748B"
    property string currentText
    property bool changed: false
    property color accent: "#2563EB"
    // The field, laid out here at full width.
    default property alias field: holder.data

    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: changed ? Qt.rgba(accent.r, accent.g, accent.b, 0.05) : "#F8FAFC"
    border.width: 1
    border.color: changed ? Qt.rgba(accent.r, accent.g, accent.b, 0.35) : "#E2E8F0"

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Label {
                Layout.fillWidth: true
                text: box.label.toUpperCase()
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 10
                font.weight: Font.Bold
                font.letterSpacing: 0.6
                color: box.labelColor
            }
            Label {
                objectName: "marketBoxCurrent"
                text: box.currentText
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Bold
                color: "#334155"
            }
        }
        Item {
            id: holder
            Layout.fillWidth: true
            implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
            function fit() {
                for (let i = 0; i < children.length; ++i)
                    children[i].width = width
            }
            onWidthChanged: fit()
            onChildrenChanged: fit()
        }
    }
}
