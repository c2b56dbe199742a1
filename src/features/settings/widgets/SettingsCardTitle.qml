import QtQuick
import Tillora

// The title upper-cased (at most 2 lines), and below it the subtitle in smaller secondary type (at most 3 lines),
// both cut with an ellipsis.
Column {
    id: titleBlock
    objectName: "settingsCardTitle"

    property string title
    property string subtitle
    property real fontSize: 13

    spacing: 3

    Text {
        objectName: "settingsCardTitleText"
        width: titleBlock.width
        text: titleBlock.title.toUpperCase()
        textFormat: Text.PlainText
        font.pixelSize: Math.round(titleBlock.fontSize)
        font.weight: Font.Bold
        font.letterSpacing: 0.4
        color: AppTheme.onSurface
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Text {
        objectName: "settingsCardSubtitleText"
        visible: titleBlock.subtitle.length > 0
        width: titleBlock.width
        text: titleBlock.subtitle
        textFormat: Text.PlainText
        font.pixelSize: Math.round(titleBlock.fontSize - 1)
        color: "#64748B"
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
}
