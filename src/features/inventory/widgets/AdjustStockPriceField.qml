import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tillora

// One price of the modal: the caption over a 42-high field with the currency symbol in front.
// Only digits with at most one point get in; each edit goes to `edited`.
ColumnLayout {
    id: field

    property string label
    property string symbol
    property string text
    property bool emphasised: false

    signal edited(string value)

    spacing: 6

    AdjustMicroLabel { text: field.label }
    TextField {
        id: input
        objectName: field.objectName + "Input"
        Layout.fillWidth: true
        Layout.preferredHeight: 42
        leftPadding: LayoutMirroring.enabled ? 10 : prefix.implicitWidth + 20
        rightPadding: LayoutMirroring.enabled ? prefix.implicitWidth + 20 : 10
        text: field.text
        font.family: "monospace"
        font.pixelSize: 15
        font.weight: Font.DemiBold
        color: field.emphasised ? "#4F46E5" : "#0F172A"
        validator: RegularExpressionValidator { regularExpression: /^\d*\.?\d*$/ }
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        onTextEdited: field.edited(text)
        background: Rectangle {
            radius: 10
            color: "#FFFFFF"
            border.width: input.activeFocus ? 2 : 1
            border.color: input.activeFocus ? "#4F46E5" : "#CBD5E1"
        }
        Text {
            id: prefix
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: field.symbol
            textFormat: Text.PlainText
            font.pixelSize: 14
            color: "#64748B"
        }
    }
}
