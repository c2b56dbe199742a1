import QtQuick

// A section caption inside a filter sheet or panel: the text in capitals, small, heavy and
// grey, with letter spacing; inset 4 at the start, 8 above what it names.
Text {
    objectName: "filterSheetLabel"

    leftPadding: 4
    bottomPadding: 8
    textFormat: Text.PlainText
    font.pixelSize: 10
    font.weight: Font.Black
    font.letterSpacing: 1
    font.capitalization: Font.AllUppercase
    color: "#9964748B"
}
