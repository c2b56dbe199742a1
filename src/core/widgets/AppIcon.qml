import QtQuick
import Tillora

// One glyph of the shipped icon font. The code points the app uses are listed in core/theme/app_icons.h.
Text {
    id: icon
    property int codePoint: 0
    property real size: 16
    // Arrows and chevrons point the way of reading: in a mirrored (right-to-left) layout they are drawn flipped, so
    // "forward" points left there. An icon that picks its own glyph by direction sets this false; one that sets its
    // own transform replaces the flip.
    property bool mirrorsInRtl: codePoint === 0xE048 || codePoint === 0xE049 || codePoint === 0xE06E
                                || codePoint === 0xE06F // arrow-left, arrow-right, chevron-left, chevron-right
    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.mirrorsInRtl && icon.LayoutMirroring.enabled ? -1 : 1
    }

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
