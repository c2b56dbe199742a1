import QtQuick

// A secondary line on a pending card.
Text {
    textFormat: Text.PlainText
    font.pixelSize: 12
    font.weight: 500
    color: "#64748B"
}
