import QtQuick
import QtQuick.Controls
import Tillora

// A new price: 44 high, right-aligned, the currency symbol in front, only digits with at most
// one point. Blue for the selling price, amber for the cost; tinted while the typed price
// differs from the current one. `text` is written by the owner; only the user's own edits
// leave through `edited`.
TextField {
    id: field

    property bool changed: false
    property bool selling: false
    property string symbol: ""
    property string hint: ""

    signal edited(string text)

    readonly property color accent: selling ? "#2563EB" : "#D97706"

    implicitHeight: 44
    horizontalAlignment: Text.AlignRight
    leftPadding: LayoutMirroring.enabled ? 12 : prefix.implicitWidth + 18
    rightPadding: LayoutMirroring.enabled ? prefix.implicitWidth + 18 : 12
    placeholderText: hint
    placeholderTextColor: "#94A3B8"
    validator: RegularExpressionValidator { regularExpression: /^\d*\.?\d*$/ }
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    selectByMouse: true
    font.pixelSize: selling ? 15 : 14
    font.weight: selling ? Font.ExtraBold : Font.Bold
    font.family: "monospace"
    color: selling && changed ? "#2563EB" : "#0F172A"
    onTextEdited: edited(text)

    background: Rectangle {
        radius: 12
        color: field.changed ? Qt.rgba(field.accent.r, field.accent.g, field.accent.b, field.selling ? 0.10 : 0.05)
                             : "#F8FAFC"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.changed
                      ? (field.activeFocus ? field.accent : Qt.rgba(field.accent.r, field.accent.g, field.accent.b, 0.5))
                      : (field.activeFocus ? "#0F172A" : "#CBD5E1")
        Label {
            id: prefix
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: field.symbol
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Bold
            color: field.changed ? field.accent : "#94A3B8"
        }
    }
}
