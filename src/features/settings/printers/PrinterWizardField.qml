import QtQuick
import QtQuick.Controls
import Tillora

// The wizard's text input: outlined, dense and white, with an optional label above it; `mono` for addresses and
// ports. It never filters what is typed: the wizard validates on Next, Save and test.
Column {
    id: field

    property string label
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias inputMethodHints: input.inputMethodHints
    property bool mono: false
    readonly property alias input: input
    signal edited(string text)

    spacing: 6
    Label {
        visible: field.label.length > 0
        text: field.label
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: "#475569"
    }
    TextField {
        id: input
        width: field.width
        font.pixelSize: 14
        font.family: field.mono ? "DejaVu Sans Mono" : AppTheme.bodyFont
        color: AppTheme.onSurface
        placeholderTextColor: "#94A3B8"
        leftPadding: 12
        rightPadding: 12
        topPadding: 9
        bottomPadding: 9
        selectByMouse: true
        onTextEdited: field.edited(text)
        background: Rectangle {
            implicitHeight: 40
            radius: AppTheme.buttonRadius + 2
            color: "white"
            border.width: input.activeFocus ? 1.5 : 1
            border.color: input.activeFocus ? AppTheme.primary : AppTheme.outline
        }
    }
}
