import QtQuick
import QtQuick.Layouts
import Tillora

// One key figure: label over the value with an icon box at the right; under a divider the
// footer and, when toned, the share pill.
Rectangle {
    id: card

    property int icon: 0
    property color accent
    property color deep
    property string label
    property int value: 0
    property string footer
    property bool toned: false
    property int percent: 0
    property bool wide: true

    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: Qt.rgba(1, 1, 1, 0.85)
    border.width: 1
    border.color: "#E2E8F0"

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: card.label.toUpperCase()
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    font.letterSpacing: 0.6
                    color: "#64748B"
                }
                Text {
                    objectName: card.objectName + "Value"
                    text: String(card.value)
                    textFormat: Text.PlainText
                    font.family: "monospace"
                    font.pixelSize: card.wide ? 34 : 22
                    font.weight: Font.Bold
                    color: card.toned ? card.deep : "#0F172A"
                }
            }
            Rectangle {
                readonly property int side: card.wide ? 48 : 44
                implicitWidth: side
                implicitHeight: side
                radius: 12
                border.width: 1
                border.color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.2)
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.15) }
                    GradientStop { position: 1; color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.05) }
                }
                AppIcon { anchors.centerIn: parent; codePoint: card.icon; size: 20; color: card.deep }
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.preferredHeight: 1; color: "#F1F5F9" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text {
                Layout.fillWidth: true
                text: card.footer
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                color: "#64748B"
            }
            Rectangle {
                objectName: card.objectName + "Percent"
                visible: card.toned
                implicitWidth: pct.implicitWidth + 12
                implicitHeight: 20
                radius: 10
                color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.1)
                Text {
                    id: pct
                    anchors.centerIn: parent
                    text: card.percent + "%"
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    color: card.deep
                }
            }
        }
    }
}
