import QtQuick
import Tillora

// One glyph of the app's icon font, by code point.
Text {
    property int glyph: 0
    property int size: 18
    font.family: "lucide"
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    text: glyph > 0 ? String.fromCodePoint(glyph) : ""
}
