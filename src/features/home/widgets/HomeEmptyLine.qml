import QtQuick
import Tillora

// A list card's empty state: one grey line, centred.
Text {
    objectName: "homeEmptyLine"
    width: parent ? parent.width : implicitWidth
    topPadding: 12
    bottomPadding: 12
    horizontalAlignment: Text.AlignHCenter
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 13
    color: "#94A3B8"
}
