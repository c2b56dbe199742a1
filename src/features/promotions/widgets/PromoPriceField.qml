import QtQuick
import QtQuick.Controls
import Tillora

// A promo price: 44 high, right-aligned, the currency symbol in front, hint "0.00", only digits
// with at most one point. Rose, red while invalid. `text` is written by the owner; only the
// user's own edits leave through `edited`, so a seeded or followed text never makes a draft.
TextField {
    id: field

    property bool invalid: false
    property string symbol: ""

    signal edited(string text)

    readonly property color accent: invalid ? "#DC2626" : "#E11D48"

    implicitHeight: 44
    horizontalAlignment: Text.AlignRight
    leftPadding: LayoutMirroring.enabled ? 10 : prefix.implicitWidth + 18
    rightPadding: LayoutMirroring.enabled ? prefix.implicitWidth + 18 : 10
    placeholderText: "0.00"
    validator: RegularExpressionValidator { regularExpression: /^\d*\.?\d*$/ }
    inputMethodHints: Qt.ImhFormattedNumbersOnly
    font.pixelSize: 15
    font.weight: Font.ExtraBold
    font.family: "monospace"
    color: accent
    onTextEdited: edited(text)

    background: Rectangle {
        radius: 12
        color: field.invalid ? "#FEF2F2" : "#FFF1F2"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.invalid ? "#DC2626" : (field.activeFocus ? "#E11D48" : "#4DE11D48")
        Label {
            id: prefix
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: field.symbol
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.weight: Font.Bold
            color: field.accent
            opacity: 0.7
        }
    }
}
