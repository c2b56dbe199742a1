import QtQuick
import Tillora

// One glyph of the shipped icon font. The code points the app uses are listed in core/theme/app_icons.h.
Text {
    property int codePoint: 0
    property real size: 16

    text: codePoint > 0 ? String.fromCodePoint(codePoint) : ""
    font.family: AppTheme.iconFont
    font.pixelSize: Math.max(1, Math.round(size))
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    textFormat: Text.PlainText
    renderType: Text.QtRendering
    // Decoration: whatever the icon stands for is said by the text or button beside it.
    Accessible.ignored: true
}
